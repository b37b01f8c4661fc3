/*
 * Builds the expected destination file from small helpers and compares it with what the tool
 * wrote, down to the form feeds and the filler. The programs are fixed, so the counts in the
 * reports can be worked out by hand. The last tests look at the console instead, where line
 * numbers are echoed while the cross reference is made.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/tool_run.h"

namespace brambler::testing {
namespace {

// Whole destination files, byte for byte, for small programs written here.
const std::vector<std::string> kGolden = {
    "10 REM GOLDEN",
    "20 INPUT \"NAME\";N$",
    "30 IF N$=\"\" THEN 20 ELSE GOSUB 100",
    "40 FOR I=1 TO 3:A(I)=I*&H10:NEXT I",
    "50 ON I GOTO 10,20,30",
    "60 END",
    "100 PRINT \"HI \";N$:RETURN",
};
const std::vector<std::string> kSecond = {"10 X=1", "20 GOTO 10"};

std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

std::string Heading(const std::string& name, int page) {
  std::string heading = "'" + name + "'       01-01-1970     00:00:00";
  // PAGE starts at column 68. For 'GOLDEN.BAS' the text before it takes 42 characters, so 25
  // spaces are added; with a name over 35 characters the resize would cut the time short.
  heading.resize(67, ' ');
  return heading + "PAGE " + std::to_string(page) + " \r\n\r\n\r\n";
}

std::string Rule() { return std::string(79, '=') + "\r\n"; }

// The destination as the tool leaves it: end-of-file mark and zero filler.
std::string Closed(std::string printed) {
  printed += '\x1a';
  // The mark counts towards the length: 127 printed bytes fill 128 exactly, while 128 need 256.
  printed.resize((printed.size() + 127) / 128 * 128, '\0');
  return printed;
}

const char kColumns[] = "SYMBOL             REFERENCE LINE\r\n";

std::string GoldenReport() {
  return kColumns +
         Lines({
             "   10                 50",
             "   20                 30       50",
             "   30                 50",
             "  100                 30",
             " &H10                 40",
             "A(                    40",
             "I                     40       50",
             "N$                    20       30      100",
         }) +
         Rule() + "LINES:  7     BYTES:  151      SYMBOLS:  8     REFERENCES:  12 \r\n";
}

std::string SecondReport() {
  return kColumns + Lines({"   10                 20", "X                     10"}) + Rule() +
         "LINES:  2     BYTES:  16      SYMBOLS:  2     REFERENCES:  2 \r\n";
}

class ReportGolden : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_.Write("GOLDEN.BAS", DosText(kGolden));
    folder_.Write("SECOND.BAS", DosText(kSecond));
  }
  std::string Report(const std::string& files, const std::string& choice) {
    // The files argument ends with a newline of its own, so the one added here is the empty answer
    // that closes the list of names.
    ToolResult result = RunTool(folder_.Path(), files + "\nOUT.TXT\n" + choice + "\n",
                                {{"SOURCE_DATE_EPOCH", "0"}});
    EXPECT_EQ(result.exit_status, 0);
    return folder_.Read("OUT.TXT");
  }
  ScratchFolder folder_;
};

TEST_F(ReportGolden, CrossReferenceAlone) {
  EXPECT_EQ(Report("GOLDEN.BAS\n", "1"),
            Closed(Heading("GOLDEN.BAS", 1) + GoldenReport() + "\f\f"));
}

TEST_F(ReportGolden, ListingAlone) {
  EXPECT_EQ(Report("GOLDEN.BAS\n", "2"),
            Closed("\f" + Heading("GOLDEN.BAS", 1) + Lines(kGolden) + "\f\f"));
}

TEST_F(ReportGolden, BothForTwoFiles) {
  // Page numbers start again at 1 for the cross reference and for the second file.
  const std::string first = "\f" + Heading("GOLDEN.BAS", 1) + Lines(kGolden) + "\f" +
                            Heading("GOLDEN.BAS", 1) + GoldenReport() + "\f";
  const std::string second = "\f" + Heading("SECOND.BAS", 1) + Lines(kSecond) + "\f" +
                             Heading("SECOND.BAS", 1) + SecondReport() + "\f";
  EXPECT_EQ(Report("GOLDEN.BAS\nSECOND.BAS\n", "3"), Closed(first + second + "\f"));
}

TEST_F(ReportGolden, EchoShowsEveryLineNumberInTheConsoleZones) {
  ToolResult result =
      RunTool(folder_.Path(), "GOLDEN.BAS\n\nOUT.TXT\n1\n", {{"SOURCE_DATE_EPOCH", "0"}});
  // Zones start at columns 1, 15, 29, 43 and 57; a zone that would pass
  // column 80 starts a new row.
  const std::string gap(10, ' ');
  // " 10 " takes 4 characters and the gap 10, filling a zone of 14; " 100 " takes 5, hence 9
  // spaces.
  const std::string echo = " 10 " + gap + " 20 " + gap + " 30 " + gap + " 40 " + gap + " 50 \n" +
                           " 60 " + gap + " 100 " + std::string(9, ' ') + "\n";
  EXPECT_NE(result.transcript.find("Both? 1\n" + echo), std::string::npos) << result.transcript;
}

// A line number the store cannot take ends the run at that line: the lines
// after it are neither echoed nor filed.
TEST(ReportFailure, OverflowingLineNumberEndsTheRunAtItsLine) {
  ScratchFolder folder;
  folder.Write("BIG.BAS", DosText({"10 A=1", "98304 X=1", "20 Y=2", "30 Z=3"}));
  ToolResult result =
      RunTool(folder.Path(), "BIG.BAS\n\nOUT.TXT\n1\n", {{"SOURCE_DATE_EPOCH", "0"}});
  EXPECT_EQ(result.exit_status, 0);
  const std::string echo = " 10 " + std::string(10, ' ') + " 98304 " + std::string(7, ' ');
  // The pattern must cover the whole transcript, so an echo of 20 or 30 after the 98304 would fail
  // it.
  EXPECT_THAT(result.transcript,
              ::testing::MatchesRegex(".*Both\\? 1\n" + echo + "\nOverflow in line [0-9]+\n\n\n"));
}

}  // namespace
}  // namespace brambler::testing
