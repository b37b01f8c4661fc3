/*
 * Sends bytes to a printer port and follows the print position. Each way of writing goes through
 * Put, which adds the line feed to a return and ends a full line, while Send throws a RunError on
 * a nonzero port status.
 */
#include "report/printer_target.h"

#include "platform/control_bytes.h"
#include "platform/error_locations.h"
#include "platform/run_error.h"

namespace brambler {
namespace {

constexpr std::uint8_t kFirstPrinting = 32;

}  // namespace

PrinterTarget::PrinterTarget(PrinterPort& port) : port_(port) {}

void PrinterTarget::WriteChar(std::uint8_t byte) { Put(byte); }

int PrinterTarget::CurrentColumn() const { return column_; }

int PrinterTarget::LineWidth() const { return kWidth; }

void PrinterTarget::EndLine() { Put(kCarriageReturn); }

void PrinterTarget::WriteChars(std::string_view text) {
  for (char c : text) Put(static_cast<std::uint8_t>(c));
}

void PrinterTarget::Put(std::uint8_t byte) {
  // Sent before the position moves, so that a refused byte leaves the column as it was.
  Send(byte, locations::kPrinterRefusedByte);
  if (byte == kCarriageReturn) {
    column_ = 1;
    // A printer line end is always 13 10, whoever sent the 13.
    Send(kLineFeed, locations::kPrinterRefusedLineFeed);
    return;
  }
  if (byte < kFirstPrinting) return;
  // The nested call takes the return branch, so it goes no deeper.
  if (++column_ > kWidth) Put(kCarriageReturn);
}

void PrinterTarget::Send(std::uint8_t byte, int location) {
  int status = port_.Send(byte);
  if (status != 0) throw RunError(status, location);
}

}  // namespace brambler
