#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/tool_run.h"

namespace brambler::testing {
namespace {

using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

const char kBanner[] =
    "\fBRAMBLER cross reference and listing\n"
    "V1.2 12/2/82\n";
const char kProgram[] = "10 PRINT A\r\n20 GOTO 10\r\n\x1a";

class Dialogue : public ::testing::Test {
 protected:
  ToolResult Run(const std::string& keys, const std::map<std::string, std::string>& env = {}) {
    return RunTool(folder_.Path(), keys, env);
  }
  ScratchFolder folder_;
};

TEST_F(Dialogue, EmptyFirstAnswerEndsAtOnce) {
  ToolResult result = Run("\n");
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(result.transcript, std::string(kBanner) + "\n ASCII SAVED PROGRAM # 1  = \n\n");
}

TEST_F(Dialogue, MissingFileIsAskedForAgainWithTheSameNumber) {
  ToolResult result = Run("NOSUCH.BAS\n\n");
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(result.transcript, std::string(kBanner) +
                                   "\n ASCII SAVED PROGRAM # 1  = NOSUCH.BAS\n"
                                   "\nFILE NOT FOUND\n"
                                   "\n ASCII SAVED PROGRAM # 1  = \n\n");
}

TEST_F(Dialogue, NameWithoutPointGetsTheListExtension) {
  folder_.Write("prog.LST", kProgram);
  ToolResult result = Run("prog\n\nOUT.TXT\n2\n", {{"SOURCE_DATE_EPOCH", "0"}});
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_THAT(result.transcript, HasSubstr("# 2  = "));
  EXPECT_THAT(folder_.Read("OUT.TXT"), StartsWith("\f'prog.LST'       01-01-1970     00:00:00"));
}

TEST_F(Dialogue, AnswersThatEndTheRunWithAnErrorReport) {
  struct Case {
    std::string keys;
    std::string message;
  };
  folder_.Write("PROG.BAS", kProgram);
  const Case cases[] = {
      {"ABCDEFGHI\n", "Bad file name"},
      {"SCRN:\n", "Bad file name"},
      {"B:\n", "Bad file name"},
      {"PROG.BAS\n\nKYBD:\n", "Bad file mode"},
      {"PROG.BAS\n\nCOM1:\n", "Device Unavailable"},
      {"PROG.BAS\n\nCOM2:9600,N,8,1\n", "Device Unavailable"},
      {"PROG.BAS\n\nLPT2:\n", "Device Unavailable"},
      {"PROG.BAS\n\n.X\n", "Bad file number"},
      {"Q:PROG.BAS\n", "Disk not Ready"},
  };
  for (const Case& c : cases) {
    ToolResult result = Run(c.keys);
    EXPECT_EQ(result.exit_status, 0) << c.keys;
    EXPECT_THAT(result.transcript,
                ::testing::MatchesRegex(".*\n\n" + c.message + " in line [0-9]+\n\n\n"))
        << c.keys;
  }
}

TEST_F(Dialogue, MenuAsksAgainUntilTheAnswerIsANumber) {
  folder_.Write("PROG.BAS", kProgram);
  ToolResult result = Run("PROG.BAS\n\nOUT.TXT\n3X\n1,2\n1E40\n2\n");
  EXPECT_EQ(result.exit_status, 0);
  const std::string menu = "1) Cross Reference   2) List   3) Both? ";
  EXPECT_THAT(result.transcript, HasSubstr(menu + "3X\n?Redo from start\n" + menu +
                                           "1,2\n"
                                           "?Redo from start\n" +
                                           menu +
                                           "1E40\nOverflow\n"
                                           "?Redo from start\n" +
                                           menu + "2\n"));
}

TEST_F(Dialogue, DestinationNamingAnInputIsRefusedAndTheInputKept) {
  folder_.Write("PROG.BAS", kProgram);
  ToolResult result = Run("PROG.BAS\n\nprog.bas\n1\n");
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_THAT(result.transcript, HasSubstr("\nFile already open in line "));
  EXPECT_EQ(folder_.Read("PROG.BAS"), kProgram);
}

TEST_F(Dialogue, BreakAtEachQuestionClosesTheDestination) {
  folder_.Write("PROG.BAS", kProgram);
  // The end of the piped keys is a break.
  for (const std::string keys : {"", "PROG.BAS\n", "PROG.BAS\n\n", "PROG.BAS\n\nOUT.TXT\n"}) {
    ToolResult result = Run(keys);
    EXPECT_EQ(result.exit_status, 0) << keys;
    EXPECT_THAT(result.transcript, EndsWith("*Break*\n\n")) << keys;
  }
  EXPECT_EQ(folder_.Read("OUT.TXT"), std::string("\x1a") + std::string(127, '\0'));
}

TEST_F(Dialogue, EveryFileIsFollowedByAFormFeedAndOneMoreEndsTheRun) {
  folder_.Write("EMPTY.BAS", "");
  ToolResult result = Run("EMPTY.BAS\nEMPTY.BAS\n\nOUT.TXT\n2\n", {{"SOURCE_DATE_EPOCH", "0"}});
  EXPECT_EQ(result.exit_status, 0);
  const std::string page =
      "\f'EMPTY.BAS'       01-01-1970     00:00:00" + std::string(26, ' ') + "PAGE 1 \r\n\r\n\r\n";
  std::string expected = page + "\f" + page + "\f\f\x1a";
  expected.resize((expected.size() + 127) / 128 * 128, '\0');
  EXPECT_EQ(folder_.Read("OUT.TXT"), expected);
}

TEST_F(Dialogue, EveryMenuValueIsTakenByItsComparisons) {
  struct Case {
    std::string answer;
    bool listing;
    bool table;
  };
  const Case cases[] = {
      {"", false, true},   {"-1", false, true}, {"0.5", false, true}, {"1", false, true},
      {"1.5", true, true}, {"2", true, false},  {" 3 ", true, true},  {"100", true, true},
  };
  folder_.Write("PROG.BAS", kProgram);
  for (const Case& c : cases) {
    Run("PROG.BAS\n\nOUT.TXT\n" + c.answer + "\n");
    const std::string out = folder_.Read("OUT.TXT");
    EXPECT_EQ(out.find("20 GOTO 10\r\n") != std::string::npos, c.listing) << c.answer;
    EXPECT_EQ(out.find("SYMBOL") != std::string::npos, c.table) << c.answer;
  }
}

TEST_F(Dialogue, AnEleventhExistingFileEndsTheListOfTen) {
  folder_.Write("E.BAS", "");
  std::string keys;
  for (int n = 0; n < 11; ++n) keys += "E.BAS\n";
  ToolResult result = Run(keys + "OUT.TXT\n1\n");
  EXPECT_THAT(result.transcript,
              HasSubstr("# 11  = E.BAS\n\n OUTPUT FILE (DEFAULT IS LPT1:) -> OUT.TXT\n"));
  const std::string out = folder_.Read("OUT.TXT");
  std::size_t reports = 0;
  for (std::size_t at = out.find("LINES:"); at != std::string::npos;
       at = out.find("LINES:", at + 1)) {
    ++reports;
  }
  EXPECT_EQ(reports, 10u);
}

}  // namespace
}  // namespace brambler::testing
