/*
 * Runs the tool with command-line arguments instead of typed answers and compares its exit status,
 * standard output, standard error and written files. Two small programs are put into the folder
 * before each test, one with nothing to report and one with two problems, and the same pair serves
 * the check, tags, JSON and HTML output. The time is fixed through the environment, which lets the
 * reports of separate runs be compared byte for byte.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/tool_run.h"

namespace brambler::testing {
namespace {

using ::testing::HasSubstr;

const std::map<std::string, std::string> kFixedTime = {{"SOURCE_DATE_EPOCH", "0"}};
const std::string kSound = DosText({"10 GOSUB 100", "20 ON ERROR GOTO 0: END", "100 RETURN"});
const std::string kFaulty = DosText({"10 GOSUB 100", "20 GOTO 1230", "10 END", "100 RETURN"});
// Positions count from 1 in the text, not by BASIC numbers: in the second line, "20 GOTO 1230",
// the target starts at column 9, and the second 10 opens the third line.
const std::string kFaultyProblems =
    "BAD.BAS:2:9: no line 1230\n"
    "BAD.BAS:3:1: duplicate line number 10 (also at line 1)\n";

class ReadingRun : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_.Write("GOOD.BAS", kSound);
    folder_.Write("BAD.BAS", kFaulty);
  }
  ToolResult Run(const std::vector<std::string>& arguments) {
    return RunTool(folder_.Path(), "", kFixedTime, arguments);
  }
  ScratchFolder folder_;
};

// The check alone writes the problems where a report would go; beside a
// report they go to standard error, and the report is the one without them.
TEST_F(ReadingRun, CheckTellsProblemsAndFailsOnThem) {
  // Made without --check, this report is the yardstick for the cases below that ask for one.
  const std::string report = Run({"-r", "both", "BAD.BAS"}).transcript;
  struct Case {
    std::vector<std::string> arguments;
    int status;
    std::string output;
    std::string errors;
  } cases[] = {
      {{"--check", "GOOD.BAS"}, 0, "", ""},
      {{"--check", "BAD.BAS"}, 1, kFaultyProblems, ""},
      {{"--check", "GOOD.BAS", "BAD.BAS"}, 1, kFaultyProblems, ""},
      {{"--check", "-r", "both", "BAD.BAS"}, 1, report, kFaultyProblems},
      {{"BAD.BAS", "-r", "both"}, 0, report, ""},
      {{"--check", "NONE.BAS", "GOOD.BAS"}, 1, "", "brambler: NONE.BAS: File not found\n"},
      {{"--check", "--colour", "GOOD.BAS"}, 2, "", ""},
  };
  for (const Case& c : cases) {
    const ToolResult result = Run(c.arguments);
    EXPECT_EQ(result.exit_status, c.status) << c.arguments[1];
    EXPECT_EQ(result.transcript, c.output) << c.arguments[1];
    // For the unknown option only the status and the empty output are compared, not the wording of
    // the message.
    if (c.status != 2) {
      EXPECT_EQ(result.errors, c.errors) << c.arguments[1];
    }
  }
}

TEST_F(ReadingRun, CheckReadsStandardInputAndTellsARefusedWrite) {
  const ToolResult piped = RunTool(folder_.Path(), kFaulty, kFixedTime, {"--check", "-"});
  EXPECT_EQ(piped.exit_status, 1);
  EXPECT_THAT(piped.transcript, HasSubstr("-:2:9: no line 1230\n"));
  // Writes to /dev/full fail for lack of space. The problems in BAD.BAS alone would give status 1,
  // so the message is what shows the refused write.
  const ToolResult full = RunTool(folder_.Path(), "", kFixedTime,
                                  {"--check", "-r", "xref", "-o", "/dev/full", "BAD.BAS"});
  EXPECT_EQ(full.exit_status, 1);
  EXPECT_THAT(full.errors, HasSubstr("brambler: /dev/full: "));
}

TEST_F(ReadingRun, TagsGoToATagsFileUnlessTold) {
  ASSERT_EQ(Run({"-f", "tags", "GOOD.BAS"}).exit_status, 0);
  // Sorting by bytes puts 100 before 20. The third field is the position in the file, so label 100
  // has 3.
  EXPECT_EQ(folder_.Read("tags"),
            "!_TAG_FILE_FORMAT\t2\t/extended format/\n"
            "!_TAG_FILE_SORTED\t1\t/sorted by bytes/\n"
            "10\tGOOD.BAS\t1;\"\tl\n"
            "100\tGOOD.BAS\t3;\"\tl\n"
            "20\tGOOD.BAS\t2;\"\tl\n");
  // A tags file elsewhere names the program from its own folder.
  std::filesystem::create_directory(folder_.Path() / "sub");
  ASSERT_EQ(Run({"-f", "tags", "-o", "sub/tags", "BAD.BAS"}).exit_status, 0);
  EXPECT_THAT(folder_.Read("sub/tags"), HasSubstr("\n20\t../BAD.BAS\t2;\"\tl\n"));
  const ToolResult printed = Run({"-f", "tags", "-o", "-", "BAD.BAS"});
  EXPECT_EQ(printed.exit_status, 0);
  EXPECT_THAT(printed.transcript, HasSubstr("\n20\tBAD.BAS\t2;\"\tl\n"));
}

TEST_F(ReadingRun, DataAndPageAreWrittenWhole) {
  const ToolResult json = Run({"-f", "json", "GOOD.BAS", "BAD.BAS"});
  // Without --check the problems of BAD.BAS are data and leave the status at 0.
  ASSERT_EQ(json.exit_status, 0) << json.errors;
  const nlohmann::json data = nlohmann::json::parse(json.transcript);
  ASSERT_EQ(data.at("files").size(), 2u);
  EXPECT_EQ(data["files"][1]["name"], "BAD.BAS");
  EXPECT_EQ(data["files"][1]["problems"].size(), 2u);
  EXPECT_EQ(data["files"][0]["lines"], 3);

  ASSERT_EQ(Run({"-f", "html", "-o", "page.html", "GOOD.BAS"}).exit_status, 0);
  const std::string page = folder_.Read("page.html");
  EXPECT_THAT(page, ::testing::StartsWith("<!DOCTYPE html>"));
  EXPECT_THAT(page, ::testing::EndsWith("</html>\n"));
  EXPECT_THAT(page, HasSubstr("GOSUB <a class=\"ref\" href=\"#L100\">100</a>"));

  const ToolResult printer = Run({"-f", "html", "-o", "LPT1:", "GOOD.BAS"});
  EXPECT_EQ(printer.exit_status, 2);
}

}  // namespace
}  // namespace brambler::testing
