/*
 * Runs the built tool in a scratch folder and judges it from outside, by exit status, standard
 * output, messages and the files it leaves. Many tests first take a report through the tool's
 * dialogue and use it as the expected result, so the command line is held to the dialogue and not
 * to stored text. Runs started with arguments go through the fixture; cases that need redirection
 * or pipes go through a shell. All runs of one test share its folder, so a file left by one run is
 * there for the next.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "brambler_version.h"
#include "testing/dos_text.h"
#include "testing/outside_parts.h"
#include "tests/live_run.h"
#include "tests/tool_run.h"

namespace brambler::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// Epoch second 0 gives the 01-01-1970 00:00:00 of kHeading. Without a fixed time, two reports made
// a second apart would differ in their headings and could not be compared byte for byte.
const std::map<std::string, std::string> kFixedTime = {{"SOURCE_DATE_EPOCH", "0"}};
const std::string kProgram = DosText({"10 PRINT \"HI\": GOSUB 100", "20 GOTO 10", "100 RETURN"});
const std::string kHeading = "'GAME.BAS'       01-01-1970     00:00:00";

std::string ReadWhole(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Runs a shell command line in folder with the built tool as $B; its exit
// status, or 128 + the signal.
int Shell(const fs::path& folder, const std::string& command) {
  // The fixed time is not set here, so callers must not compare headings. The quotes keep a folder
  // name with spaces in one piece.
  const std::string line = "cd '" + folder.string() + "' && B=\"$BRAMBLER_BINARY\" && " + command;
  const int status = std::system(line.c_str());
  // A normal exit gives its own status; a shell ended by SIGTERM (15) would give 143.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

class CommandLineRun : public ::testing::Test {
 protected:
  ToolResult Run(const std::vector<std::string>& arguments, const std::string& input = "",
                 const std::map<std::string, std::string>& env = kFixedTime) {
    return RunTool(folder_.Path(), input, env, arguments);
  }
  // The dialogue's report of the files for the menu answer, as its disk file.
  std::string DialogueFile(const std::vector<std::string>& files, const std::string& answer) {
    // An empty line ends the list of files, then come the destination and the menu answer.
    // GAME.BAS with answer 1 types "GAME.BAS\n\nDIALOG.LST\n1\n"; an empty answer leaves a bare
    // line end.
    std::string keys;
    for (const std::string& file : files) keys += file + "\n";
    keys += "\nDIALOG.LST\n" + answer + "\n";
    // EXPECT and not ASSERT, because ASSERT can only return from a function without a result.
    EXPECT_EQ(RunTool(folder_.Path(), keys, kFixedTime).exit_status, 0);
    return folder_.Read("DIALOG.LST");
  }
  ScratchFolder folder_;
};

// Names just the programs that exist, so the list may be short or empty; callers must allow for
// both. Without BRAMBLER_SHARED the path is relative to the test's working directory.
std::vector<std::string> CorpusPrograms() {
  const char* shared = std::getenv("BRAMBLER_SHARED");
  const fs::path corpus = fs::path(shared ? shared : "../shared") / "corpus";
  std::vector<std::string> chosen;
  for (const char* name : {"AMAZING.BAS", "BANNER.BAS", "BATTLE.BAS"}) {
    if (fs::exists(corpus / name)) chosen.push_back((corpus / name).string());
  }
  return chosen;
}

TEST_F(CommandLineRun, DosFormatIsTheDialoguesDiskFileAndTextIsItsHostForm) {
  std::vector<std::pair<std::string, std::string>> programs = {{"GAME.BAS", kProgram}};
  const std::vector<std::string> corpus = CorpusPrograms();
  // On CI the test stops here. Elsewhere it goes on with the small program and reports the skip
  // after its comparisons, so a mismatch still fails it.
  if (corpus.empty() && OnCi()) FAIL() << "no corpus programs (BRAMBLER_SHARED)";
  for (const std::string& path : corpus) {
    programs.emplace_back(fs::path(path).filename().string(), ReadWhole(path));
  }
  for (const auto& [name, bytes] : programs) folder_.Write(name, bytes);
  // Each menu answer is paired with the option that must give the same report. The last pair holds
  // that an empty answer means report 1, and that the option takes a digit as well as a word.
  const struct {
    std::string answer, option;
  } choices[] = {{"1", "xref"}, {"2", "list"}, {"3", "both"}, {"", "1"}};
  for (const auto& [name, unused] : programs) {
    for (const auto& choice : choices) {
      const std::string dialogue = DialogueFile({name}, choice.answer);
      ASSERT_EQ(Run({"-r", choice.option, "-f", "dos", "-o", "CLI.LST", name}).exit_status, 0);
      EXPECT_EQ(folder_.Read("CLI.LST"), dialogue) << name << " " << choice.option;
      const ToolResult dos = Run({"-r", choice.option, "--format=dos", name});
      EXPECT_EQ(dos.transcript, dialogue) << name << " " << choice.option;
      const ToolResult text = Run({"--report", choice.option, name});
      EXPECT_EQ(text.transcript, DosAsHostText(dialogue)) << name << " " << choice.option;
      EXPECT_EQ(text.errors, "");
    }
  }
  if (corpus.empty()) GTEST_SKIP() << "corpus programs absent: only the small program compared";
}

TEST_F(CommandLineRun, SeveralFilesAndTheDefaultReport) {
  folder_.Write("GAME.BAS", kProgram);
  folder_.Write("B.BAS", DosText({"5 X=1"}));
  // GAME.BAS is named twice on purpose: a repeated file must be reported again, not dropped. No -r
  // is given below, so the default has to equal menu answer 1.
  const std::string dialogue = DialogueFile({"GAME.BAS", "B.BAS", "GAME.BAS"}, "1");
  const ToolResult run = Run({"GAME.BAS", "B.BAS", "GAME.BAS"});
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(run.transcript, DosAsHostText(dialogue));
  EXPECT_THAT(run.transcript, StartsWith(kHeading));
  EXPECT_THAT(run.transcript, EndsWith("\f\f"));
}

TEST_F(CommandLineRun, FilesAreHostPathsAsGiven) {
  fs::create_directories(folder_.Path() / "a long folder name");
  folder_.Write("a long folder name/game program.bas", kProgram);
  const ToolResult run = Run({"-r", "list", "a long folder name/game program.bas"});
  EXPECT_EQ(run.exit_status, 0);
  // The heading shows the path with its folder, spaces and lower case, neither shortened nor put
  // in capitals.
  EXPECT_THAT(run.transcript,
              StartsWith("\f'a long folder name/game program.bas'       01-01-1970"));
  EXPECT_THAT(run.transcript, HasSubstr("\n20 GOTO 10\n"));
}

TEST_F(CommandLineRun, StandardInputIsTheFileNamedDash) {
  // A file of a one-character name gives the same report but for that name.
  folder_.Write("A", kProgram);
  std::string expected = Run({"-r", "both", "-f", "dos", "A"}).transcript;
  // 'A' and '-' in quotes are both three characters long, so nothing after the name shifts. The
  // loop ends because a replaced name no longer matches.
  for (std::size_t at = expected.find("'A'"); at != std::string::npos; at = expected.find("'A'")) {
    expected.replace(at, 3, "'-'");
  }
  const ToolResult run = Run({"-r", "both", "-f", "dos", "-"}, kProgram);
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(run.transcript, expected);
  EXPECT_THAT(run.transcript, HasSubstr("100 RETURN\r\n"));
}

TEST_F(CommandLineRun, PrinterPortsPrintAsTheDialogueDoes) {
  folder_.Write("GAME.BAS", kProgram);
  const std::string port = (folder_.Path() / "printer").string();
  std::map<std::string, std::string> env = kFixedTime;
  env["BRAMBLER_LPT2"] = port;
  ASSERT_EQ(RunTool(folder_.Path(), "GAME.BAS\n\nLPT2:\n3\n", env).exit_status, 0);
  const std::string dialogue = folder_.Read("printer");
  // Removed so that what is read next can only come from the command line run.
  fs::remove(port);
  // The port name is in lower case and the format is text, yet the bytes must equal the
  // dialogue's, CR LF line ends included: a printer port gets the same output whatever the format.
  const ToolResult run = Run({"-r", "both", "-f", "text", "-o", "lpt2:", "GAME.BAS"}, "", env);
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(run.transcript, "");
  EXPECT_EQ(folder_.Read("printer"), dialogue);
  EXPECT_THAT(dialogue, HasSubstr("20 GOTO 10\r\n"));

  // The environment of this run gives no BRAMBLER_LPT3, so the port has nothing behind it.
  const ToolResult absent = Run({"-o", "LPT3:", "GAME.BAS"}, "", kFixedTime);
  EXPECT_EQ(absent.exit_status, 1);
  EXPECT_EQ(absent.errors, "brambler: LPT3: Device Unavailable\n");
}

TEST_F(CommandLineRun, UnreadableFilesAreNamedAndTheOthersStillReported) {
  folder_.Write("GAME.BAS", kProgram);
  fs::create_directories(folder_.Path() / "folder");
  // Options may follow the files. The messages come in the order of the arguments, and an empty
  // name has a message of its own, unlike a missing file or a folder.
  const ToolResult run = Run({"NOSUCH.BAS", "GAME.BAS", "folder", "", "-r", "list"});
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_EQ(run.errors,
            "brambler: NOSUCH.BAS: File not found\n"
            "brambler: folder: File not found\n"
            "brambler: : Bad file name\n");
  EXPECT_EQ(run.transcript, DosAsHostText(DialogueFile({"GAME.BAS"}, "2")));

  // With no file left nothing is created.
  const ToolResult none = Run({"-o", "OUT.LST", "NOSUCH.BAS"});
  EXPECT_EQ(none.exit_status, 1);
  EXPECT_FALSE(folder_.Exists("OUT.LST"));
}

TEST_F(CommandLineRun, AnOutputThatIsAnInputIsRefusedAndNothingChanges) {
  folder_.Write("GAME.BAS", kProgram);
  fs::create_symlink("GAME.BAS", folder_.Path() / "LINK.BAS");
  fs::create_hard_link(folder_.Path() / "GAME.BAS", folder_.Path() / "HARD.BAS");
  // The output is given by its own name, by a symbolic link and by a hard link, so comparing path
  // texts would not be enough. B.BAS in the last case does not exist and gets its own message
  // first, hence the check of just the end of the errors.
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"-o", "GAME.BAS", "GAME.BAS"},
        {"-o", "LINK.BAS", "GAME.BAS"},
        {"-o", "GAME.BAS", "LINK.BAS"},
        {"-o", "./HARD.BAS", "B.BAS", "GAME.BAS"}}) {
    const ToolResult run = Run(arguments);
    EXPECT_EQ(run.exit_status, 1) << arguments[1];
    EXPECT_THAT(run.errors, EndsWith(": File already open\n")) << arguments[1];
    EXPECT_EQ(folder_.Read("GAME.BAS"), kProgram) << arguments[1];
    // The link must still be a link, not replaced by a new regular file.
    EXPECT_TRUE(fs::is_symlink(folder_.Path() / "LINK.BAS"));
  }
  // Standard input counts as the file it reads, standard output as the one
  // it appends to.
  EXPECT_EQ(Shell(folder_.Path(), "\"$B\" -o GAME.BAS - < GAME.BAS 2>/dev/null"), 1);
  EXPECT_EQ(folder_.Read("GAME.BAS"), kProgram);
  // Appending matters here: with a plain > the shell would empty GAME.BAS before the tool started.
  EXPECT_EQ(Shell(folder_.Path(), "\"$B\" -r list GAME.BAS >> GAME.BAS 2> err"), 1);
  EXPECT_EQ(folder_.Read("GAME.BAS"), kProgram);
  EXPECT_EQ(folder_.Read("err"), "brambler: standard output: File already open\n");
  // A terminal or pipe on both sides is no file at all.
  EXPECT_EQ(Shell(folder_.Path(), "cat GAME.BAS | \"$B\" - | cat > OUT.LST"), 0);
  EXPECT_THAT(folder_.Read("OUT.LST"), HasSubstr("SYMBOL"));
}

TEST_F(CommandLineRun, AFailedWriteEndsTheRunWithStatusOne) {
  folder_.Write("GAME.BAS", kProgram);
  std::vector<std::string> big;
  // The listing comes to over 330,000 bytes, far more than a pipe usually holds (64 KB on Linux),
  // so the tool is still writing when head leaves after 10 bytes.
  for (int n = 1; n <= 20000; ++n)
    big.push_back(std::to_string(n) + " PRINT A" + std::to_string(n));
  folder_.Write("BIG.BAS", DosText(big));
  // Each command keeps the tool's status and messages apart from the pipeline's.
  const std::string tool = "\"$B\" ";
  // The echo must come right after the tool to catch its status. It also makes the whole command
  // succeed, which is why Shell is expected to return 0 while the status file holds 1.
  const std::string kept = " 2> err; echo $? > status";
  const struct {
    std::string command;
    std::string message;
  } cases[] = {
      {tool + "-o /dev/full GAME.BAS" + kept, "brambler: /dev/full: Disk full\n"},
      {tool + "GAME.BAS > /dev/full" + kept, "brambler: standard output: Disk full\n"},
      {"BRAMBLER_LPT1=/dev/full " + tool + "-o LPT1: GAME.BAS" + kept,
       "brambler: LPT1: Out of Paper\n"},
      {"(" + tool + "-r list BIG.BAS" + kept + ") | head -c 10 > /dev/null",
       "brambler: standard output: Device I/O Error\n"},
      {tool + "-o no/such/folder/OUT.LST GAME.BAS" + kept,
       "brambler: no/such/folder/OUT.LST: Bad file name\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Shell(folder_.Path(), c.command), 0) << c.command;
    EXPECT_EQ(folder_.Read("status"), "1\n") << c.command;
    EXPECT_EQ(folder_.Read("err"), c.message) << c.command;
  }
}

TEST_F(CommandLineRun, AFailureFromTheProgramNamesItsTextLine) {
  // The third text line holds the second program line's number, too large.
  folder_.Write("GAME.BAS", "10 A\nB\r\n99999999999999999 C\r\n30 D\r\n\x1a");
  const ToolResult run = Run({"-r", "both", "-f", "dos", "-o", "OUT.LST", "GAME.BAS"});
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_EQ(run.errors, "brambler: GAME.BAS: line 3: Overflow\n");
  const std::string kept = folder_.Read("OUT.LST");
  // What was listed before the failure stays in the file, up to and including the failing line.
  EXPECT_THAT(kept, HasSubstr("99999999999999999 C\r\n"));
  EXPECT_THAT(kept, ::testing::Not(HasSubstr("30 D")));
  // The file is still closed properly: an end mark 0x1A, then zeros up to a multiple of 128. With
  // 300 bytes of text, the mark and 83 zeros would make 384.
  EXPECT_EQ(kept.size() % 128, 0u);
  EXPECT_EQ(kept[kept.find_last_not_of('\0')], '\x1a');
}

TEST_F(CommandLineRun, UsageErrorsAreOneLineAndStatusTwo) {
  // An unknown option, report and format, an option without its value, and options without a file.
  // The last is an error although a run with no arguments at all starts the dialogue.
  for (const std::vector<std::string>& arguments : {std::vector<std::string>{"-x", "GAME.BAS"},
                                                    {"-r", "9", "GAME.BAS"},
                                                    {"--format=pdf", "GAME.BAS"},
                                                    {"GAME.BAS", "-o"},
                                                    {"-r", "both"}}) {
    const ToolResult run = Run(arguments);
    EXPECT_EQ(run.exit_status, 2) << arguments[0];
    EXPECT_EQ(run.transcript, "");
    EXPECT_THAT(run.errors, StartsWith("brambler: ")) << arguments[0];
    EXPECT_THAT(run.errors, HasSubstr("usage: brambler")) << arguments[0];
    // The message and the usage hint share a single line.
    EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << arguments[0];
  }
}

TEST_F(CommandLineRun, HelpListsBothFacesAndVersionIsTheBuildsOwn) {
  const ToolResult help = Run({"--help"});
  EXPECT_EQ(help.exit_status, 0);
  EXPECT_THAT(help.transcript, HasSubstr("Usage: brambler  "));
  EXPECT_THAT(help.transcript, HasSubstr("brambler [OPTION]... FILE..."));
  for (const char* option : {"--report", "--output", "--format", "--help", "--version"}) {
    EXPECT_THAT(help.transcript, HasSubstr(option));
  }
  EXPECT_EQ(Run({"-h"}).transcript, help.transcript);
  const ToolResult version = Run({"-V"});
  EXPECT_EQ(version.exit_status, 0);
  EXPECT_EQ(version.transcript, std::string("brambler ") + kBramblerVersion + "\n");
}

TEST_F(CommandLineRun, AStopSignalEndsTheRunByItWithTheDestinationClosed) {
  // The input stays open after the typed line, so the run cannot finish by itself before the
  // signal.
  LiveRun run(folder_.Path(), {}, -1, {"-r", "both", "-f", "dos", "-o", "OUT.LST", "-"});
  run.Type("10 PRINT\r\n");
  // The destination is made once the signals are taken; the run then waits on its input.
  for (int tries = 0; tries < 6000 && !folder_.Exists("OUT.LST"); ++tries) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_TRUE(folder_.Exists("OUT.LST"));
  run.Signal(SIGTERM);
  bool timed_out = false;
  const ToolResult result = run.Wait(std::chrono::seconds(60), &timed_out);
  EXPECT_FALSE(timed_out);
  // The run must end by the signal itself, not by an ordinary exit, so that its parent can see why
  // it stopped.
  EXPECT_EQ(result.signal, SIGTERM);
  const std::string kept = folder_.Read("OUT.LST");
  // The interrupted file is completed like a finished one, with its end mark and full blocks of
  // 128.
  EXPECT_EQ(kept.size() % 128, 0u);
  EXPECT_NE(kept.find('\x1a'), std::string::npos);
}

}  // namespace
}  // namespace brambler::testing
