/*
 * Tests ReadCommandLine by giving it lists of words as a shell would pass them and comparing what
 * comes back: the action, the fields of the run, or the text of the problem. A helper builds the
 * argv that getopt needs, and the larger tests walk a table of cases through it. All readings
 * share getopt's state in the process, so the later cases pass only if each reading starts it
 * afresh.
 */
#include "run/command_line.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brambler {
namespace {

using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using Action = CommandLine::Action;

// The pointers are taken after the program's name is inserted, since the insertion moves the
// strings and would leave earlier pointers dangling. The closing null stands where a real argv has
// one and is not counted in argc.
CommandLine Read(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), "brambler");
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  return ReadCommandLine(static_cast<int>(arguments.size()), argv.data());
}

// The helper adds the program's name, so argc is 1 here, not 0.
TEST(CommandLineTest, NoArgumentsIsTheDialogue) { EXPECT_EQ(Read({}).action, Action::kDialogue); }

TEST(CommandLineTest, RunsOverTheFilesInTheOrderGiven) {
  struct Case {
    std::vector<std::string> arguments;
    std::vector<std::string> files;
    std::string destination;
    ReportChoice report;
    OutputFormat format;
  };
  // The rows cover separate and attached values (-r both, -r1, --output=out), files between
  // options, and a repeated -r, of which the last counts. Behind "--" the words -r and --help are
  // files, and "-" is still a file name.
  const Case cases[] = {
      {{"GAME.BAS"}, {"GAME.BAS"}, "-", ReportChoice::CrossReference(), OutputFormat::kText},
      {{"-r", "both", "-o", "GAME.LST", "GAME.BAS"},
       {"GAME.BAS"},
       "GAME.LST",
       ReportChoice::Both(),
       OutputFormat::kText},
      {{"a", "--report=list", "b", "--format", "dos", "c"},
       {"a", "b", "c"},
       "-",
       ReportChoice::Listing(),
       OutputFormat::kDos},
      {{"-r1", "-fdos", "-oLPT2:", "x"},
       {"x"},
       "LPT2:",
       ReportChoice::CrossReference(),
       OutputFormat::kDos},
      {{"-r", "2", "-r", "3", "--output=out", "-"},
       {"-"},
       "out",
       ReportChoice::Both(),
       OutputFormat::kText},
      {{"-r", "list", "--", "-r", "--help", "-"},
       {"-r", "--help", "-"},
       "-",
       ReportChoice::Listing(),
       OutputFormat::kText},
      {{"/tmp/a long folder/program with a long name.bas"},
       {"/tmp/a long folder/program with a long name.bas"},
       "-",
       ReportChoice::CrossReference(),
       OutputFormat::kText},
  };
  for (const Case& c : cases) {
    const CommandLine line = Read(c.arguments);
    ASSERT_EQ(line.action, Action::kRun) << c.arguments.front() << ": " << line.problem;
    EXPECT_THAT(line.run.input_files, ElementsAreArray(c.files));
    EXPECT_EQ(line.run.destination, c.destination);
    EXPECT_EQ(line.run.report, c.report);
    EXPECT_EQ(line.run.format, c.format);
    EXPECT_FALSE(line.run.report.echoes);
  }
}

// --check alone tells the problems only; a report asked for is written too.
TEST(CommandLineTest, ReadsTheFormatsForReadingAndTheCheck) {
  struct Case {
    std::vector<std::string> arguments;
    OutputFormat format;
    std::string destination;
    bool check;
    bool writes_report;
  };
  // -r, -o and -f each count as asking for a report, so --check together with one of them writes
  // it as well. With tags, "-o -" keeps standard output, where leaving -o out gives the file tags.
  const Case cases[] = {
      {{"-f", "html", "G.BAS"}, OutputFormat::kHtml, "-", false, true},
      {{"--format=json", "-o", "g.json", "G.BAS"}, OutputFormat::kJson, "g.json", false, true},
      {{"-f", "tags", "G.BAS"}, OutputFormat::kTags, "tags", false, true},
      {{"-f", "tags", "-o", "-", "G.BAS"}, OutputFormat::kTags, "-", false, true},
      {{"--check", "G.BAS"}, OutputFormat::kText, "-", true, false},
      {{"G.BAS", "--check", "-r", "both"}, OutputFormat::kText, "-", true, true},
      {{"--check", "-o", "G.LST", "G.BAS"}, OutputFormat::kText, "G.LST", true, true},
      {{"--check", "-f", "html", "G.BAS"}, OutputFormat::kHtml, "-", true, true},
      // A queue's name is what a port is set to; here it is a path like any other.
      {{"-f", "json", "-o", "cups:office", "G.BAS"},
       OutputFormat::kJson,
       "cups:office",
       false,
       true},
  };
  for (const Case& c : cases) {
    const CommandLine line = Read(c.arguments);
    ASSERT_EQ(line.action, Action::kRun) << c.arguments.front() << ": " << line.problem;
    EXPECT_EQ(line.run.format, c.format) << c.arguments.front();
    EXPECT_EQ(line.run.destination, c.destination) << c.arguments.front();
    EXPECT_EQ(line.run.check, c.check) << c.arguments.front();
    EXPECT_EQ(line.run.writes_report, c.writes_report) << c.arguments.front();
  }
}

TEST(CommandLineTest, HelpAndVersionWinOverEverythingElse) {
  EXPECT_EQ(Read({"--help"}).action, Action::kHelp);
  EXPECT_EQ(Read({"-h", "GAME.BAS", "-x"}).action, Action::kHelp);
  EXPECT_EQ(Read({"--version"}).action, Action::kVersion);
  EXPECT_EQ(Read({"GAME.BAS", "-V"}).action, Action::kVersion);
}

TEST(CommandLineTest, UsageErrorsSayWhatWasWrong) {
  struct Case {
    std::vector<std::string> arguments;
    std::string problem;
  };
  // --help takes no value, so "--help=yes" is an error and does not ask for help. The last two
  // rows hold no invalid option and fail only for want of a file.
  const Case cases[] = {
      {{"-x", "GAME.BAS"}, "invalid option -x"},
      {{"--colour", "GAME.BAS"}, "invalid option --colour"},
      {{"--help=yes"}, "invalid option --help"},
      {{"GAME.BAS", "-o"}, "option -o needs a value"},
      {{"GAME.BAS", "--report"}, "option --report needs a value"},
      {{"-r", "4", "GAME.BAS"}, "unknown report '4'"},
      {{"-r", "XREF", "GAME.BAS"}, "unknown report 'XREF'"},
      {{"--format=pdf", "GAME.BAS"}, "unknown format 'pdf'"},
      {{"-f", "html", "-o", "LPT1:", "GAME.BAS"}, "a printer takes the text report only"},
      {{"-f", "tags", "-o", "lpt2:", "GAME.BAS"}, "a printer takes the text report only"},
      {{"-r", "both"}, "no program file named"},
      {{"--"}, "no program file named"},
  };
  for (const Case& c : cases) {
    const CommandLine line = Read(c.arguments);
    EXPECT_EQ(line.action, Action::kUsageError) << c.arguments.front();
    // A part of the text is enough: the messages for an unknown word go on with the list of
    // accepted ones.
    EXPECT_THAT(line.problem, HasSubstr(c.problem)) << c.arguments.front();
  }
}

// getopt keeps its place in the process; a second reading must start afresh.
TEST(CommandLineTest, ReadsTwiceInOneProcess) {
  EXPECT_EQ(Read({"-r", "list", "A"}).run.input_files.size(), 1u);
  // The first reading ends at index 4, behind its last argument. Carried over, that place would
  // make this one begin at C and find one file instead of two.
  EXPECT_EQ(Read({"-r", "list", "B", "C"}).run.input_files.size(), 2u);
}

}  // namespace
}  // namespace brambler
