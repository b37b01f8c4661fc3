/*
 * Runs the built tool as a real process, answers its questions through standard input, and
 * compares the console transcript, the exit status and the destination file. Answers go in a fixed
 * order: program names ended by an empty line, then the destination, then the menu choice. Runs
 * within one test share a scratch folder, so a file left by one run is there for the next.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/tool_run.h"

namespace brambler::testing {
namespace {

using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::StartsWith;

const char kBanner[] =
    "\fBRAMBLER cross reference and listing\n"
    "V1.2 12/2/82\n";
const char kProgram[] = "10 PRINT A\r\n20 GOTO 10\r\n\x1a";

// A few runs of the built tool with piped keys; the dialogue's cases run in
// the process, on the fakes (run/session_test.cpp).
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

TEST_F(Dialogue, NameWithoutPointGetsTheListExtension) {
  folder_.Write("prog.LST", kProgram);
  ToolResult result = Run("prog\n\nOUT.TXT\n2\n", {{"SOURCE_DATE_EPOCH", "0"}});
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_THAT(result.transcript, HasSubstr("# 2  = "));
  EXPECT_THAT(folder_.Read("OUT.TXT"), StartsWith("\f'prog.LST'       01-01-1970     00:00:00"));
}

TEST_F(Dialogue, DestinationNamingAnInputIsRefusedAndTheInputKept) {
  folder_.Write("PROG.BAS", kProgram);
  // The destination differs from the input only in case, so this passes only if names are matched
  // regardless of case.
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
  // Only the last set of keys names a destination. Nothing was printed to it, so it holds just the
  // end-of-file mark and zeros up to 128 bytes.
  EXPECT_EQ(folder_.Read("OUT.TXT"), std::string("\x1a") + std::string(127, '\0'));
}

TEST_F(Dialogue, EveryFileIsFollowedByAFormFeedAndOneMoreEndsTheRun) {
  folder_.Write("EMPTY.BAS", "");
  ToolResult result = Run("EMPTY.BAS\nEMPTY.BAS\n\nOUT.TXT\n2\n", {{"SOURCE_DATE_EPOCH", "0"}});
  EXPECT_EQ(result.exit_status, 0);
  const std::string page =
      "\f'EMPTY.BAS'       01-01-1970     00:00:00" + std::string(26, ' ') + "PAGE 1 \r\n\r\n\r\n";
  std::string expected = page + "\f" + page + "\f\f\x1a";
  // The two pages take 81 bytes each; with the form feeds and the mark that makes 166, rounded up
  // to 256.
  expected.resize((expected.size() + 127) / 128 * 128, '\0');
  EXPECT_EQ(folder_.Read("OUT.TXT"), expected);
}

}  // namespace
}  // namespace brambler::testing
