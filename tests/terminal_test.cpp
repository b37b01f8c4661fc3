#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "tests/tool_run.h"

namespace brambler::testing {
namespace {

// The tool on a real pseudo-terminal of 80 by 25, typed at like a user would.
class PseudoTerminal {
 public:
  explicit PseudoTerminal(const ScratchFolder& folder) {
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    const char* binary = std::getenv("BRAMBLER_BINARY");
    child_ = forkpty(&master_, nullptr, nullptr, &size);
    if (child_ == 0) {
      if (chdir(folder.Path().c_str()) != 0) _exit(127);
      setenv("TERM", "xterm", 1);
      setenv("SOURCE_DATE_EPOCH", "0", 1);
      execl(binary, binary, static_cast<char*>(nullptr));
      _exit(127);
    }
    tcgetattr(master_, &found_);
  }
  ~PseudoTerminal() {
    if (child_ > 0 && !ended_) {
      kill(child_, SIGKILL);
      waitpid(child_, nullptr, 0);
    }
    close(master_);
  }

  // Reads what the tool draws until the text shows, for at most five seconds.
  bool WaitFor(const std::string& text) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (screen_.find(text, seen_) == std::string::npos) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      pollfd ready{master_, POLLIN, 0};
      if (poll(&ready, 1, 100) <= 0) continue;
      char buffer[4096];
      ssize_t got = read(master_, buffer, sizeof buffer);
      if (got <= 0) return false;
      screen_.append(buffer, got);
    }
    seen_ = screen_.find(text, seen_) + text.size();
    return true;
  }
  void Signal(int signal) { kill(child_, signal); }
  // Whatever the tool drew before it ended.
  void Drain() {
    char buffer[4096];
    pollfd ready{master_, POLLIN, 0};
    while (poll(&ready, 1, 100) > 0) {
      ssize_t got = read(master_, buffer, sizeof buffer);
      if (got <= 0) return;
      screen_.append(buffer, got);
    }
  }
  void Type(const std::string& keys) {
    ASSERT_EQ(write(master_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
  }
  int Wait() {
    int status = 0;
    waitpid(child_, &status, 0);
    ended_ = true;
    Drain();
    return status;
  }
  termios Modes() const {
    termios now{};
    tcgetattr(master_, &now);
    return now;
  }
  const termios& Found() const { return found_; }
  const std::string& Drawn() const { return screen_; }

 private:
  int master_ = -1;
  pid_t child_ = -1;
  bool ended_ = false;
  termios found_{};
  std::string screen_;
  std::size_t seen_ = 0;
};

TEST(Terminal, AnswerEditedWithCursorKeysAndTheTerminalRestored) {
  ScratchFolder folder;
  folder.Write("PROG.BAS", DosText({"10 PRINT A"}));
  PseudoTerminal terminal(folder);
  ASSERT_TRUE(terminal.WaitFor("# 1  = "));
  // PRG.BAZ, Backspace, S, five times left, Insert, O: PROG.BAS.
  terminal.Type("PRG.BAZ\x7fS\x1b[D\x1b[D\x1b[D\x1b[D\x1b[D\x1b[2~O\r");
  ASSERT_TRUE(terminal.WaitFor("# 2  = "));
  terminal.Type("\r");
  ASSERT_TRUE(terminal.WaitFor("-> "));
  terminal.Type("OUT.TXT\r");
  ASSERT_TRUE(terminal.WaitFor("Both? "));
  terminal.Type("2\r");
  int status = terminal.Wait();
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(folder.Read("OUT.TXT").substr(0, 11), "\f'PROG.BAS'");
  const termios after = terminal.Modes();
  EXPECT_EQ(after.c_lflag, terminal.Found().c_lflag);
  EXPECT_EQ(after.c_iflag, terminal.Found().c_iflag);
  // The scroll region is given back and the cursor shown again.
  const std::string& drawn = terminal.Drawn();
  EXPECT_NE(drawn.rfind("\x1b[r"), std::string::npos);
  EXPECT_NE(drawn.rfind("\x1b[?25h"), std::string::npos);
}

TEST(Terminal, SigtermAtAQuestionRestoresTheTerminalAndClosesTheDestination) {
  ScratchFolder folder;
  folder.Write("PROG.BAS", DosText({"10 PRINT A"}));
  PseudoTerminal terminal(folder);
  ASSERT_TRUE(terminal.WaitFor("# 1  = "));
  terminal.Type("PROG.BAS\r\rOUT.TXT\r");
  ASSERT_TRUE(terminal.WaitFor("Both? "));
  terminal.Signal(SIGTERM);
  int status = terminal.Wait();
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGTERM);
  EXPECT_EQ(folder.Read("OUT.TXT"), std::string("\x1a") + std::string(127, '\0'));
  EXPECT_EQ(terminal.Modes().c_lflag, terminal.Found().c_lflag);
}

}  // namespace
}  // namespace brambler::testing
