/*
 * Checks the bytes that reach the port and the column PrinterTarget is left at, mostly through the
 * print layer, so that fit test, automatic line end and separators work together. FakePrinterPort
 * keeps what was sent and can be set to refuse bytes, which shows how far a failed print got.
 */
#include "report/printer_target.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/error_locations.h"
#include "platform/run_error.h"
#include "report/print_layer.h"
#include "testing/fake_printer_port.h"

namespace brambler {
namespace {

std::string Letters(int n) {
  std::string text;
  for (int i = 0; i < n; ++i) text += static_cast<char>('A' + i % 26);
  return text;
}

TEST(PrinterTargetTest, StatementsBreakAfterColumn80) {
  const std::string l = Letters(100);
  // A text of 100 starts at column 1, where the fit test lets it through, so it breaks after 80
  // and the other 20 go on the next line.
  const std::pair<int, std::string> cases[] = {
      {80, l.substr(0, 80) + "\r\n\r\n"},  // automatic line end, then the statement's
      {79, l.substr(0, 79) + "\r\n"},
      {100, l.substr(0, 80) + "\r\n" + l.substr(80) + "\r\n"},
      {0, "\r\n"},
  };
  for (const auto& [length, bytes] : cases) {
    FakePrinterPort port;
    PrinterTarget printer(port);
    PrintText(printer, l.substr(0, length), Separator::EndOfStatement);
    EXPECT_EQ(port.Sent(), bytes) << length << " characters";
    EXPECT_EQ(printer.CurrentColumn(), 1);
  }
}

TEST(PrinterTargetTest, ItemsAtColumn77FitOrMoveToTheNextLine) {
  FakePrinterPort port;
  PrinterTarget printer(port);
  const std::string head = Letters(76);
  PrintText(printer, head, Separator::Semicolon);
  // Starts at column 77 and ends exactly at 80, so the automatic line end brings the position back
  // to 1.
  PrintText(printer, "WXYZ", Separator::Semicolon);
  EXPECT_EQ(printer.CurrentColumn(), 1);
  PrintText(printer, head, Separator::Semicolon);
  // The number takes five bytes with its blanks and would end at 81, so it moves down and leaves
  // column 6.
  PrintNumber(printer, std::int16_t{123}, Separator::Semicolon);
  EXPECT_EQ(port.Sent(), head + "WXYZ\r\n" + head + "\r\n 123 ");
  EXPECT_EQ(printer.CurrentColumn(), 6);
}

TEST(PrinterTargetTest, ControlBytesGoOutAndOnlyReturnMovesThePosition) {
  FakePrinterPort port;
  PrinterTarget printer(port);
  PrintText(printer, "\f", Separator::Semicolon);
  EXPECT_EQ(printer.CurrentColumn(), 1);
  PrintText(printer, "ABCD\f\n\t\x01", Separator::Semicolon);
  EXPECT_EQ(printer.CurrentColumn(), 5);
  // X moves to column 6, the return goes back to 1 and brings its own line feed, and Y leaves
  // column 2.
  PrintText(printer, "X\rY", Separator::Semicolon);
  EXPECT_EQ(port.Sent(), "\fABCD\f\n\t\x01X\r\nY");
  EXPECT_EQ(printer.CurrentColumn(), 2);
  printer.WriteChar(0xFF);
  EXPECT_EQ(printer.CurrentColumn(), 3);
}

TEST(PrinterTargetTest, PortStatusErrorsStopThePrint) {
  for (int code : {errors::kDeviceTimeout, errors::kDeviceFault, errors::kOutOfPaper}) {
    FakePrinterPort port;
    PrinterTarget printer(port);
    // Three bytes get through and the fourth, D, is refused.
    port.FailFrom(3, code);
    try {
      PrintText(printer, "ABCDE", Separator::Semicolon);
      ADD_FAILURE() << "no error for code " << code;
    } catch (const RunError& error) {
      EXPECT_EQ(error.Code(), code);
      EXPECT_EQ(error.Location(), locations::kPrinterRefusedByte);
    }
    EXPECT_EQ(port.Sent(), "ABC");
    EXPECT_EQ(printer.CurrentColumn(), 4) << "the refused byte does not advance";
  }
}

TEST(PrinterTargetTest, RefusedLineFeedAfterReturnIsAnError) {
  FakePrinterPort port;
  PrinterTarget printer(port);
  PrintText(printer, "AB", Separator::Semicolon);
  // The count starts at this call: the return is accepted and the line feed behind it refused.
  port.FailFrom(1, errors::kDeviceTimeout);
  try {
    NewLine(printer);
    ADD_FAILURE() << "the refused line feed was lost";
  } catch (const RunError& error) {
    EXPECT_EQ(error.Code(), errors::kDeviceTimeout);
    EXPECT_EQ(error.Location(), locations::kPrinterRefusedLineFeed);
  }
  EXPECT_EQ(port.Sent(), "AB\r");
}

TEST(PrinterTargetTest, PositionLastsAcrossStatementsUntilTheLineEnds) {
  FakePrinterPort port;
  PrinterTarget printer(port);
  PrintText(printer, Letters(40), Separator::Semicolon);
  // Forty letters leave column 41, so the tab writes 27 blanks.
  PrintTab(printer, 68);
  PrintText(printer, "", Separator::Semicolon);
  EXPECT_EQ(printer.CurrentColumn(), 68);
  // From 68 the next zone is 71 to 84, past the width of 80, so the comma ends the line.
  ApplySeparator(printer, Separator::Comma);
  EXPECT_EQ(printer.CurrentColumn(), 1);
  EXPECT_EQ(port.Sent(), Letters(40) + std::string(27, ' ') + "\r\n");
}

}  // namespace
}  // namespace brambler
