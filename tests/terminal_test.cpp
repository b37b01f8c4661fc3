#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <utmp.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "tests/tool_run.h"

namespace brambler::testing {
namespace {

// The tool on a real pseudo-terminal of 80 by 25, typed at like a user would.
// Under a job shell it runs as a shell runs it: in a process group of its own
// in the foreground of the terminal, with a parent in the same session that
// waits for it, so that it may stop. The parent shows "[stopped]" when it
// stops, gives the terminal back to the tool and continues it when "c" is
// typed, and ends with the tool's exit status.
class PseudoTerminal {
 public:
  enum class Start { kAlone, kUnderAJobShell };

  explicit PseudoTerminal(const ScratchFolder& folder, Start start = Start::kAlone) {
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    const char* binary = std::getenv("BRAMBLER_BINARY");
    // The modes are read before the tool starts: read after, they could
    // already be the tool's own on a busy machine.
    int slave = -1;
    if (openpty(&master_, &slave, nullptr, nullptr, &size) != 0) return;
    tcgetattr(master_, &found_);
    child_ = fork();
    if (child_ == 0) {
      close(master_);
      if (login_tty(slave) != 0) _exit(127);
      if (start == Start::kUnderAJobShell) RunShell(folder, binary);
      RunTool(folder, binary);
    }
    close(slave);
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
  // The wait status of the tool, or of the job shell, which ends as the tool did.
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
  // The process group in the foreground of the terminal.
  pid_t Foreground() const { return tcgetpgrp(master_); }
  const std::string& Drawn() const { return screen_; }
  // What was drawn from a place on; Seen() is the place after the last WaitFor.
  std::string Since(std::size_t from) const { return screen_.substr(from); }
  std::size_t Seen() const { return seen_; }

 private:
  [[noreturn]] static void RunTool(const ScratchFolder& folder, const char* binary) {
    if (chdir(folder.Path().c_str()) != 0) _exit(127);
    setenv("TERM", "xterm", 1);
    setenv("SOURCE_DATE_EPOCH", "0", 1);
    execl(binary, binary, static_cast<char*>(nullptr));
    _exit(127);
  }

  [[noreturn]] static void RunShell(const ScratchFolder& folder, const char* binary) {
    signal(SIGTTOU, SIG_IGN);
    const pid_t tool = fork();
    if (tool == 0) {
      setpgid(0, 0);
      tcsetpgrp(0, getpid());
      signal(SIGTTOU, SIG_DFL);
      RunTool(folder, binary);
    }
    setpgid(tool, tool);
    for (;;) {
      int status = 0;
      if (waitpid(tool, &status, WUNTRACED) < 0) _exit(126);
      if (WIFEXITED(status)) _exit(WEXITSTATUS(status));
      if (!WIFSTOPPED(status)) _exit(125);
      tcsetpgrp(0, getpid());
      const char stopped[] = "[stopped]";
      if (write(1, stopped, sizeof stopped - 1) < 0) _exit(1);
      char key = 0;
      while (read(0, &key, 1) == 1 && key != 'c') {
      }
      tcsetpgrp(0, tool);
      kill(tool, SIGCONT);
    }
  }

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

TEST(Terminal, AStopHandsTheTerminalBackAsFoundAndTheResumptionRedrawsIt) {
  ScratchFolder folder;
  folder.Write("PROG.BAS", DosText({"10 PRINT A"}));
  PseudoTerminal shell(folder, PseudoTerminal::Start::kUnderAJobShell);
  ASSERT_TRUE(shell.WaitFor("# 1  = "));
  shell.Type("PROG.BAS\r");
  ASSERT_TRUE(shell.WaitFor("# 2  = "));
  const std::size_t before_stop = shell.Seen();
  kill(-shell.Foreground(), SIGTSTP);
  ASSERT_TRUE(shell.WaitFor("[stopped]"));
  EXPECT_EQ(shell.Modes().c_lflag, shell.Found().c_lflag);
  EXPECT_EQ(shell.Modes().c_iflag, shell.Found().c_iflag);
  EXPECT_NE(shell.Since(before_stop).find("\x1b[?7h"), std::string::npos);  // autowrap back on
  shell.Type("c\n");
  ASSERT_TRUE(shell.WaitFor("BRAMBLER cross reference"));
  ASSERT_TRUE(shell.WaitFor("# 2  ="));          // drawn again without the trailing blank
  EXPECT_FALSE(shell.Modes().c_lflag & ICANON);  // keys one by one again
  shell.Type("\rOUT.TXT\r");
  ASSERT_TRUE(shell.WaitFor("Both? "));
  shell.Type("2\r");
  const int status = shell.Wait();
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(folder.Read("OUT.TXT").substr(0, 11), "\f'PROG.BAS'");
}

}  // namespace
}  // namespace brambler::testing
