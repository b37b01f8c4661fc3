#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "testing/test_spooler.h"
#include "tests/live_run.h"
#include "tests/tool_run.h"

namespace brambler::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::MatchesRegex;
using ::testing::Not;

constexpr auto kLimit = std::chrono::seconds(60);
const std::string kMenu = "1) Cross Reference   2) List   3) Both? ";

std::string Contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string Example(const char* name) {
  return Contents(fs::path(__FILE__).parent_path().parent_path() / "examples" / name);
}

// The stream a printer port receives, without the form feeds that would
// eject an empty sheet.
std::string WithoutEmptySheets(const std::string& stream) {
  std::string kept;
  bool empty = true;
  for (char c : stream) {
    if (c == '\f' && empty) continue;
    empty = c == '\f';
    kept.push_back(c);
  }
  return kept;
}

class SpoolerRuns : public ::testing::Test {
 protected:
  SpoolerRuns() { folder_.Write("LEDGER.BAS", Example("LEDGER.BAS")); }

  std::map<std::string, std::string> Environment(std::map<std::string, std::string> more = {}) {
    more["CUPS_SERVER"] = spooler_.Server();
    more["SOURCE_DATE_EPOCH"] = "0";
    return more;
  }

  TestSpooler spooler_;
  ScratchFolder folder_;
};

TEST_F(SpoolerRuns, TheDefaultDestinationPrintsOneSheetForEachPageOfTheReport) {
  REQUIRE_TEST_SPOOLER(spooler_);
  const fs::path pdf = spooler_.AddPdfQueue("pdf");
  const fs::path raw = spooler_.AddRawQueue("raw");
  ASSERT_TRUE(spooler_.Admin("lpadmin -d pdf"));
  const std::string keys = "LEDGER.BAS\n\n\n3\n";
  // The same report on a file printer, as the stream the port is handed.
  const fs::path file = folder_.Path() / "lpt1.txt";
  ToolResult to_file = RunTool(folder_.Path(), keys, Environment({{"BRAMBLER_LPT1", file}}));
  const std::string stream = Contents(file);
  const std::string sheets = WithoutEmptySheets(stream);
  // Every sheet begins with the page heading and ends with a form feed.
  int pages = 0;
  for (std::size_t start = 0; start < sheets.size(); start = sheets.find('\f', start) + 1) {
    EXPECT_EQ(sheets.compare(start, 13, "'LEDGER.BAS' "), 0) << start;
    ++pages;
  }
  ASSERT_EQ(sheets.back(), '\f');
  ASSERT_GE(pages, 3);

  ToolResult printed = RunTool(folder_.Path(), keys, Environment());
  EXPECT_EQ(printed.transcript, to_file.transcript);
  ToolResult exact = RunTool(folder_.Path(), keys, Environment({{"BRAMBLER_LPT1", "cups:raw"}}));
  EXPECT_EQ(exact.transcript, to_file.transcript);
  ASSERT_TRUE(spooler_.WaitForQueue("pdf"));
  ASSERT_TRUE(spooler_.WaitForQueue("raw"));
  EXPECT_EQ(TestSpooler::PageCount(pdf), pages);
  EXPECT_EQ(Contents(raw), sheets);
  EXPECT_THAT(spooler_.PageLog(),
              HasSubstr("pdf 1 total " + std::to_string(pages) + " BRAMBLER LEDGER.BAS"));
}

// An instance's own options win over the page shape the tool asks for.
TEST_F(SpoolerRuns, AnInstanceOfAQueueKeepsItsOwnOptions) {
  REQUIRE_TEST_SPOOLER(spooler_);
  const fs::path raw = spooler_.AddRawQueue("raw");
  // As root the instance is written to the spooler's own folder, not the machine's.
  const std::string root = (spooler_.Folder() / "root").string();
  ASSERT_TRUE(spooler_.Admin("CUPS_SERVERROOT=" + root + " HOME=" + folder_.Path().string() +
                             " lpoptions -p raw/wide -o cpi=10"));
  for (const char* port : {"cups:raw", "cups:raw/wide"}) {
    ToolResult result = RunTool(folder_.Path(), "LEDGER.BAS\n\n\n2\n",
                                Environment({{"BRAMBLER_LPT1", port},
                                             {"CUPS_SERVERROOT", root},
                                             {"HOME", folder_.Path().string()}}));
    EXPECT_THAT(result.transcript, Not(HasSubstr(" in line "))) << port;
  }
  ASSERT_TRUE(spooler_.WaitForQueue("raw"));
  EXPECT_THAT(spooler_.PageLog(), HasSubstr("raw 1 total 0 BRAMBLER LEDGER.BAS cpi=12 lpi=7\n"));
  EXPECT_THAT(spooler_.PageLog(), HasSubstr("raw 2 total 0 BRAMBLER LEDGER.BAS cpi=10 lpi=7\n"));
}

// Each failure ends the run at the destination question, with no job left.
TEST_F(SpoolerRuns, AQueueThatCannotPrintEndsTheRunAtTheDestination) {
  REQUIRE_TEST_SPOOLER(spooler_);
  ASSERT_FALSE(spooler_.AddRawQueue("rejecting").empty());
  ASSERT_FALSE(spooler_.AddRawQueue("stopped").empty());
  ASSERT_TRUE(spooler_.Admin("cupsreject rejecting"));
  ASSERT_TRUE(spooler_.Admin("cupsdisable stopped"));
  struct Case {
    std::string port;
    std::string message;
  };
  const Case cases[] = {
      {"cups:missing", "Device Unavailable"},
      {"cups:rejecting", "Device Fault"},
      {"cups:stopped", "Device Timeout"},
      {"cups:", "Device Unavailable"},  // no default destination
  };
  for (const Case& c : cases) {
    ToolResult result = RunTool(folder_.Path(), "LEDGER.BAS\n\nLPT2:\n3\n",
                                Environment({{"BRAMBLER_LPT2", c.port}}));
    EXPECT_THAT(result.transcript, MatchesRegex(".*\n" + c.message + " in line [0-9]+\n\n\n"))
        << c.port;
    EXPECT_THAT(result.transcript, Not(HasSubstr(kMenu))) << c.port;
  }
  EXPECT_EQ(spooler_.Query("lpstat -o"), "");
}

// Without a spooler: a port named for it is not ready; the printer that
// stands in for a missing device is not there. Neither needs a spooler.
TEST(SpoolerAbsent, APortWithoutASpoolerIsNotReadyOrNotThere) {
  ScratchFolder folder;
  folder.Write("A.BAS", DosText({"10 PRINT A"}));
  const std::string gone = (folder.Path() / "no-spooler.sock").string();
  struct Case {
    std::map<std::string, std::string> environment;
    std::string message;
  };
  const Case cases[] = {
      {{{"CUPS_SERVER", gone}, {"BRAMBLER_LPT1", "cups:"}}, "Device Timeout"},
      {{{"CUPS_SERVER", gone}, {"BRAMBLER_LPT1", "cups:office"}}, "Device Timeout"},
      {{{"CUPS_SERVER", gone}}, "Device Unavailable"},
  };
  for (const Case& c : cases) {
    ToolResult result = RunTool(folder.Path(), "A.BAS\n\n\n1\n", c.environment);
    EXPECT_THAT(result.transcript, MatchesRegex(".*\n" + c.message + " in line [0-9]+\n\n\n"))
        << c.message;
  }
}

// What was printed before an error is printed: the job is finished.
TEST_F(SpoolerRuns, AnErrorAfterTheFirstFileFinishesTheJobWithWhatWasPrinted) {
  REQUIRE_TEST_SPOOLER(spooler_);
  const fs::path raw = spooler_.AddRawQueue("raw");
  folder_.Write("GONE.BAS", DosText({"10 PRINT A"}));
  LiveRun run(folder_.Path(), Environment({{"BRAMBLER_LPT1", "cups:raw"}}));
  run.Type("LEDGER.BAS\nGONE.BAS\n\n\n");
  ASSERT_TRUE(run.WaitForTranscript(kMenu, kLimit));
  fs::remove(folder_.Path() / "GONE.BAS");
  run.Type("2\n");
  run.CloseKeys();
  bool timed_out = false;
  ToolResult result = run.Wait(kLimit, &timed_out);
  EXPECT_FALSE(timed_out);
  EXPECT_THAT(result.transcript, MatchesRegex(".*\nFile not found in line [0-9]+\n\n\n"));
  ASSERT_TRUE(spooler_.WaitForQueue("raw"));
  const std::string printed = Contents(raw);
  EXPECT_EQ(printed.rfind("'LEDGER.BAS' ", 0), 0u);
  EXPECT_THAT(printed, EndsWith("RESUME 100\r\n\f"));
  EXPECT_THAT(spooler_.JobEnds(), HasSubstr("Job completed"));
}

// A spooler that drops the job while the report is printed (here: it holds
// only so much of a request) ends the run with a printer's error: as the
// timing goes, it answers with its refusal (a fault) or just closes the
// connection (a printer gone off line). The job is given up.
TEST(SpoolerDrops, AJobDroppedWhilePrintingEndsTheRunWithAPrinterError) {
  TestSpooler spooler("MaxRequestSize 16k\n");
  REQUIRE_TEST_SPOOLER(spooler);
  const fs::path raw = spooler.AddRawQueue("raw");
  ScratchFolder folder;
  std::vector<std::string> lines;
  for (int n = 1; n <= 2000; ++n)
    lines.push_back(std::to_string(n) + " PRINT A" + std::to_string(n));
  folder.Write("BIG.BAS", DosText(lines));
  ToolResult result = RunTool(folder.Path(), "BIG.BAS\n\n\n2\n",
                              {{"CUPS_SERVER", spooler.Server()}, {"BRAMBLER_LPT1", "cups:raw"}});
  EXPECT_THAT(result.transcript, MatchesRegex(".*\nDevice (Timeout|Fault) in line [0-9]+\n\n\n?"));
  EXPECT_THAT(result.transcript, HasSubstr(kMenu));
  ASSERT_TRUE(spooler.WaitForQueue("raw"));
  EXPECT_FALSE(fs::exists(raw));
  EXPECT_THAT(spooler.JobEnds(), HasSubstr("anceled"));
}

// A break at the report question: the job has no byte and is cancelled.
TEST_F(SpoolerRuns, ABreakBeforeTheReportCancelsTheJob) {
  REQUIRE_TEST_SPOOLER(spooler_);
  const fs::path raw = spooler_.AddRawQueue("raw");
  ToolResult result =
      RunTool(folder_.Path(), "LEDGER.BAS\n\n\n", Environment({{"BRAMBLER_LPT1", "cups:raw"}}));
  EXPECT_THAT(result.transcript, HasSubstr("*Break*"));
  ASSERT_TRUE(spooler_.WaitForQueue("raw"));
  EXPECT_FALSE(fs::exists(raw));
  EXPECT_THAT(spooler_.JobEnds(), HasSubstr("anceled"));
}

}  // namespace
}  // namespace brambler::testing
