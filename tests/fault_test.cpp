#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/error_locations.h"
#include "platform/key_source.h"
#include "platform/printer_port.h"
#include "platform/run_error.h"
#include "platform/stop_signals.h"
#include "platform/text_screen.h"
#include "report/console_target.h"
#include "run/channels.h"
#include "run/keyboard_line.h"
#include "run/session.h"
#include "testing/fake_clock.h"
#include "testing/fake_file_system.h"
#include "testing/fake_printer_port.h"
#include "testing/fake_screen_view.h"
#include "tests/live_run.h"
#include "tests/tool_run.h"

namespace brambler::testing {
namespace {

using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::MatchesRegex;
using ::testing::Not;

constexpr auto kLimit = std::chrono::seconds(60);
const std::string kEmptyDestination = std::string("\x1a") + std::string(127, '\0');
const std::string kMenu = "1) Cross Reference   2) List   3) Both? ";

// The error report ends the transcript: the message and its location and an
// empty row, then the new row of the run's end unless the report came from
// the end itself, when the destination could not be completed.
std::string ErrorReportPattern(const std::string& message, bool at_the_end = false) {
  return ".*\n" + message + " in line [0-9]+\n\n" + (at_the_end ? "" : "\n");
}

// A program of many lines and symbols, so that the report runs to many
// records of the destination.
std::string LargeProgram(int lines) {
  std::vector<std::string> text;
  for (int n = 1; n <= lines; ++n) {
    text.push_back(std::to_string(n * 10) + " A" + std::to_string(n % 300) + "=B" +
                   std::to_string(n % 97) + "+C$(" + std::to_string(n % 13) + "): IF X THEN " +
                   std::to_string((n * 7 % lines + 1) * 10) + " ELSE GOSUB " +
                   std::to_string((n * 3 % lines + 1) * 10));
  }
  return DosText(text);
}

class Faults : public ::testing::Test {
 protected:
  ToolResult Run(const std::string& keys, const std::map<std::string, std::string>& env = {},
                 long file_size_limit = -1) {
    bool timed_out = false;
    ToolResult result =
        RunToolWithin(folder_.Path(), keys, env, kLimit, &timed_out, file_size_limit);
    EXPECT_FALSE(timed_out) << keys;
    EXPECT_EQ(result.errors, "") << keys;
    return result;
  }
  ScratchFolder folder_;
};

TEST_F(Faults, FullDiskEndsTheRunAndKeepsWhatWasWritten) {
  struct Case {
    const char* what;
    std::string program;
    const char* choice;
    long file_size_limit;
    int place;  // the error report's line
  };
  const Case cases[] = {
      {"full while the listing is printed", LargeProgram(4000), "3", 100000,
       locations::kDiskRefusedRecords},
      // The cross reference writes behind: the refusal keeps its place.
      {"full while the cross reference is printed", LargeProgram(4000), "1", 100000,
       locations::kDiskRefusedRecords},
      {"full when the destination is closed", DosText({"10 PRINT A", "20 GOTO 10"}), "3", 100,
       locations::kDiskRefusedLastRecords},
  };
  const std::map<std::string, std::string> env{{"SOURCE_DATE_EPOCH", "0"}};
  for (const Case& c : cases) {
    folder_.Write("PROG.BAS", c.program);
    const std::string keys = std::string("PROG.BAS\n\nOUT.TXT\n") + c.choice + "\n";
    ToolResult whole = Run(keys, env);
    const std::string full = folder_.Read("OUT.TXT");
    ASSERT_GT(static_cast<long>(full.size()), c.file_size_limit) << c.what;

    ToolResult cut = Run(keys, env, c.file_size_limit);
    EXPECT_EQ(cut.exit_status, 0) << c.what;
    const bool at_the_end = c.place == locations::kDiskRefusedLastRecords;
    EXPECT_THAT(cut.transcript, MatchesRegex(ErrorReportPattern("Disk full", at_the_end)))
        << c.what;
    EXPECT_THAT(cut.transcript, HasSubstr("Disk full in line " + std::to_string(c.place)))
        << c.what;
    // Every byte the disk took stays: the file is the start of the whole output.
    const std::string kept = folder_.Read("OUT.TXT");
    EXPECT_EQ(static_cast<long>(kept.size()), c.file_size_limit) << c.what;
    EXPECT_EQ(kept, full.substr(0, kept.size())) << c.what;
  }
}

TEST_F(Faults, PrinterFaultsEndTheRunWithTheirMessage) {
  ASSERT_EQ(mkfifo((folder_.Path() / "UNREAD").c_str(), 0600), 0);
  struct Case {
    std::string printer;
    std::string program;
    std::string message;
  };
  const Case cases[] = {
      {"/dev/full", DosText({"10 PRINT A"}), "Out of Paper"},
      {(folder_.Path() / "UNREAD").string(), DosText({"10 PRINT A"}), "Device Timeout"},
  };
  for (const Case& c : cases) {
    folder_.Write("PROG.BAS", c.program);
    ToolResult result = Run("PROG.BAS\n\n\n1\n", {{"BRAMBLER_LPT1", c.printer}});
    EXPECT_EQ(result.exit_status, 0) << c.printer;
    EXPECT_THAT(result.transcript, MatchesRegex(ErrorReportPattern(c.message))) << c.printer;
  }
}

TEST_F(Faults, StopSignalAtTheMenuEndsByThatSignalWithTheDestinationClosed) {
  folder_.Write("PROG.BAS", DosText({"10 PRINT A"}));
  for (const int signal : {SIGTERM, SIGHUP}) {
    LiveRun run(folder_.Path());
    run.Type("PROG.BAS\n\nOUT.TXT\n");
    ASSERT_TRUE(run.WaitForTranscript(kMenu, kLimit)) << signal;
    run.Signal(signal);
    bool timed_out = false;
    ToolResult result = run.Wait(kLimit, &timed_out);
    EXPECT_FALSE(timed_out) << signal;
    EXPECT_EQ(result.signal, signal);
    EXPECT_EQ(folder_.Read("OUT.TXT"), kEmptyDestination) << signal;
  }
}

// Appending the listing to a program while it is read would grow it without end.
TEST_F(Faults, APrinterThatIsAnInputFileIsRefusedBeforeAnythingIsWritten) {
  const std::string program = DosText({"10 PRINT A", "20 GOTO 10"});
  folder_.Write("PROG.BAS", program);
  std::filesystem::create_symlink(folder_.Path() / "PROG.BAS", folder_.Path() / "link");
  ASSERT_EQ(::link((folder_.Path() / "PROG.BAS").c_str(), (folder_.Path() / "hard").c_str()), 0);
  for (const char* printer : {"PROG.BAS", "link", "hard"}) {
    ToolResult result =
        Run("prog.bas\n\n\n2\n", {{"BRAMBLER_LPT1", (folder_.Path() / printer).string()}});
    EXPECT_THAT(result.transcript, MatchesRegex(ErrorReportPattern("File already open")))
        << printer;
    EXPECT_THAT(result.transcript, Not(HasSubstr(kMenu))) << printer;
    EXPECT_EQ(folder_.Read("PROG.BAS"), program) << printer;
  }
}

TEST_F(Faults, APrinterThatCannotBeReachedEndsTheRunAtTheDestination) {
  folder_.Write("PROG.BAS", DosText({"10 PRINT A"}));
  const std::string printer = (folder_.Path() / "none" / "lpt").string();
  ToolResult result = Run("PROG.BAS\n\n\n1\n", {{"BRAMBLER_LPT1", printer}});
  EXPECT_THAT(result.transcript, MatchesRegex(ErrorReportPattern("Device Unavailable")));
  EXPECT_THAT(result.transcript, Not(HasSubstr(kMenu)));
}

// The spooler takes its time; the report must all be there when it reads.
TEST_F(Faults, ASlowSpoolerReceivesTheWholeReport) {
  folder_.Write("PROG.BAS", LargeProgram(4000));
  const std::map<std::string, std::string> env{{"SOURCE_DATE_EPOCH", "0"}};
  const std::string keys = "PROG.BAS\n\n\n3\n";
  std::map<std::string, std::string> to_file = env;
  to_file["BRAMBLER_LPT1"] = (folder_.Path() / "PAPER").string();
  Run(keys, to_file);
  const std::string expected = folder_.Read("PAPER");
  ASSERT_GT(expected.size(), 200000u);

  const std::filesystem::path spool = folder_.Path() / "SPOOL";
  ASSERT_EQ(mkfifo(spool.c_str(), 0600), 0);
  const int reader = open(spool.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  std::string received;
  std::thread spooler([&] {
    // Longer than any patience a writer could have had.
    std::this_thread::sleep_for(std::chrono::seconds(3));
    fcntl(reader, F_SETFL, fcntl(reader, F_GETFL) & ~O_NONBLOCK);
    char buffer[4096];
    for (ssize_t n; (n = read(reader, buffer, sizeof buffer)) > 0;) received.append(buffer, n);
  });
  std::map<std::string, std::string> to_spool = env;
  to_spool["BRAMBLER_LPT1"] = spool.string();
  ToolResult result = Run(keys, to_spool);
  spooler.join();
  close(reader);
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_THAT(result.transcript, Not(HasSubstr(" in line ")));
  EXPECT_EQ(received, expected);
}

// A reader that never reads holds every write; a stop signal still ends the
// run at once, with the break shown.
TEST_F(Faults, AStopSignalEndsAWaitForAPipeThatIsNotRead) {
  folder_.Write("PROG.BAS", LargeProgram(4000));
  const std::filesystem::path pipe = folder_.Path() / "PIPE";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  const int reader = open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  struct Case {
    const char* what;
    std::string destination;
    std::map<std::string, std::string> env;
  };
  const Case cases[] = {
      {"printer", "", {{"BRAMBLER_LPT1", pipe.string()}}},
      {"disk destination", "PIPE", {}},
  };
  for (const Case& c : cases) {
    LiveRun run(folder_.Path(), c.env);
    run.Type("PROG.BAS\n\n" + c.destination + "\n2\n");
    ASSERT_TRUE(run.WaitForTranscript(kMenu, kLimit)) << c.what;
    // Long enough for the pipe to fill and the run to wait on it.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    run.Signal(SIGTERM);
    bool timed_out = false;
    ToolResult result = run.Wait(kLimit, &timed_out);
    EXPECT_FALSE(timed_out) << c.what;
    EXPECT_EQ(result.signal, SIGTERM) << c.what;
    EXPECT_THAT(result.transcript, EndsWith("*Break*\n\n")) << c.what;
  }
  close(reader);
}

// One endless line: a sparse file of NUL bytes far longer than a run could
// read before the limit. The stop ends it all the same, with the break shown
// and the destination closed; SIGQUIT leaves no core.
TEST_F(Faults, AStopSignalEndsTheRunInsideOneEndlessLine) {
  folder_.Write("NUL.BAS", "");
  std::filesystem::resize_file(folder_.Path() / "NUL.BAS", std::uintmax_t{1} << 36);
  for (const int signal : {SIGINT, SIGQUIT}) {
    LiveRun run(folder_.Path());
    run.Type("NUL.BAS\n\nOUT.TXT\n1\n");
    ASSERT_TRUE(run.WaitForTranscript(kMenu, kLimit)) << signal;
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    run.Signal(signal);
    bool timed_out = false;
    ToolResult result = run.Wait(kLimit, &timed_out);
    EXPECT_FALSE(timed_out) << signal;
    EXPECT_EQ(result.signal, signal);
    EXPECT_THAT(result.transcript, EndsWith("*Break*\n\n")) << signal;
    EXPECT_EQ(folder_.Read("OUT.TXT"), kEmptyDestination) << signal;
    EXPECT_FALSE(folder_.Exists("core")) << signal;
  }
}

TEST_F(Faults, RandomBytesAsAProgramEndCleanly) {
  std::mt19937 random(1982);
  std::string bytes(10 * 1000 * 1000, '\0');
  for (char& byte : bytes) {
    byte = static_cast<char>(random() & 0xff);
    // Without this the first mark, some 256 bytes in, would end the input.
    if (byte == '\x1a') byte = '\x1b';
  }
  folder_.Write("RANDOM.BAS", bytes);
  ToolResult result = Run("RANDOM.BAS\n\nOUT.TXT\n3\n");
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(result.signal, 0);
  const std::string out = folder_.Read("OUT.TXT");
  EXPECT_EQ(out.size() % 128, 0u);
  if (result.transcript.find(" in line ") == std::string::npos) {
    EXPECT_NE(out.rfind("REFERENCES: "), std::string::npos);
    EXPECT_NE(out.rfind("\r\n\f\f\x1a"), std::string::npos);
  } else {
    EXPECT_THAT(result.transcript, MatchesRegex(ErrorReportPattern("[A-Za-z ]+")));
  }
}

// Keys for the run's questions; the disk is write-protected from the moment
// the destination is asked for, as when the tab is moved between the answers.
class ProtectingKeys : public KeySource {
 public:
  ProtectingKeys(std::string keys, std::size_t protect_at, std::function<void()> protect)
      : keys_(std::move(keys)), protect_at_(protect_at), protect_(std::move(protect)) {}
  int NextKey() override {
    if (next_ == protect_at_) protect_();
    return next_ < keys_.size() ? static_cast<unsigned char>(keys_[next_++]) : 3;
  }
  bool Live() const override { return false; }

 private:
  std::string keys_;
  std::size_t protect_at_;
  std::function<void()> protect_;
  std::size_t next_ = 0;
};

TEST(WriteProtect, DestinationOnAProtectedDiskEndsTheRunBeforeTheMenu) {
  FakeFileSystem files;
  files.AddFile(0, "PROG.BAS", DosText({"10 PRINT A"}));
  const std::string answers = "PROG.BAS\r\r";
  ProtectingKeys keys(answers + "OUT.TXT\r1\r", answers.size(),
                      [&] { files.FailOpenings(errors::kDiskWriteProtect); });
  FakeScreenView view;
  TextScreen screen(80, view);
  ConsoleTarget console(screen);
  FakePrinterPorts printers{0};
  ChannelTable channels(files, printers, console);
  KeyboardLine keyboard(screen, keys);
  FakeClock clock;
  StopSignals stops;
  Session(screen, console, keyboard, channels, clock, stops).Run();
  EXPECT_THAT(view.transcript, MatchesRegex(ErrorReportPattern("Disk Write Protect")));
  EXPECT_THAT(view.transcript, Not(::testing::HasSubstr(kMenu)));
  EXPECT_TRUE(files.Created().empty());
}

}  // namespace
}  // namespace brambler::testing
