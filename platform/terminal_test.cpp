#include "platform/terminal.h"

#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <string>

#include "platform/terminal_view.h"
#include "platform/text_screen.h"
#include "testing/test_pty.h"

namespace brambler {
namespace {

termios ModeOf(int fd) {
  termios mode{};
  tcgetattr(fd, &mode);
  return mode;
}

void Write(TextScreen& screen, std::string_view bytes) {
  for (char c : bytes) screen.WriteByte(static_cast<std::uint8_t>(c));
}

struct WidthCase {
  int columns;
  int width;
};

class TerminalWidthTest : public testing::TestWithParam<WidthCase> {};

TEST_P(TerminalWidthTest, EightyColumnsOrFortyOnANarrowTerminal) {
  TestPty pty(25, GetParam().columns);
  ASSERT_TRUE(pty.Ok());
  Terminal terminal(pty.Slave(), pty.Slave());
  EXPECT_TRUE(terminal.OutputIsTerminal());
  EXPECT_EQ(terminal.Width(), GetParam().width);
}

INSTANTIATE_TEST_SUITE_P(Columns, TerminalWidthTest,
                         testing::Values(WidthCase{132, 80}, WidthCase{80, 80}, WidthCase{79, 40},
                                         WidthCase{40, 40}, WidthCase{0, 80}));

TEST(TerminalTest, WithoutATerminalTheWidthIsEighty) {
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  {
    Terminal terminal(ends[0], ends[1]);
    EXPECT_FALSE(terminal.InputIsTerminal());
    EXPECT_FALSE(terminal.OutputIsTerminal());
    EXPECT_EQ(terminal.Width(), 80);
    terminal.EnterRaw();  // nothing to switch
    terminal.SetResumeRow(3);
  }
  ::close(ends[1]);
  char byte;
  EXPECT_EQ(::read(ends[0], &byte, 1), 0);  // not one escape sequence into a pipe
  ::close(ends[0]);
}

TEST(TerminalTest, RawOnlyBetweenEnterAndLeaveAndTheFoundModeAtTheEnd) {
  TestPty pty(25, 80);
  ASSERT_TRUE(pty.Ok());
  termios found = ModeOf(pty.Slave());
  ASSERT_TRUE(found.c_lflag & ICANON);
  {
    Terminal terminal(pty.Slave(), pty.Slave());
    termios session = ModeOf(pty.Slave());
    EXPECT_TRUE(session.c_lflag & ICANON);
    EXPECT_TRUE(session.c_lflag & ISIG);
    EXPECT_FALSE(session.c_lflag & ECHO);  // keys typed while files run stay off the screen
    terminal.EnterRaw();
    termios raw = ModeOf(pty.Slave());
    EXPECT_FALSE(raw.c_lflag & (ICANON | ECHO | ISIG));
    EXPECT_FALSE(raw.c_iflag & (ICRNL | IXON));
    terminal.LeaveRaw();
    EXPECT_EQ(ModeOf(pty.Slave()).c_lflag, session.c_lflag);
    terminal.EnterRaw();
  }
  termios after = ModeOf(pty.Slave());
  EXPECT_EQ(after.c_lflag, found.c_lflag);
  EXPECT_EQ(after.c_iflag, found.c_iflag);
}

// Back from a stop the shell has set its own mode; the run's comes back.
TEST(TerminalTest, AResumptionSetsTheModeUpAgain) {
  TestPty pty(25, 80);
  ASSERT_TRUE(pty.Ok());
  const termios found = ModeOf(pty.Slave());
  Terminal terminal(pty.Slave(), pty.Slave());
  terminal.EnterRaw();
  const termios raw = ModeOf(pty.Slave());
  ASSERT_EQ(::tcsetattr(pty.Slave(), TCSANOW, &found), 0);
  ::raise(SIGCONT);
  EXPECT_EQ(ModeOf(pty.Slave()).c_lflag, raw.c_lflag);
  terminal.LeaveRaw();
  const termios session = ModeOf(pty.Slave());
  ASSERT_EQ(::tcsetattr(pty.Slave(), TCSANOW, &found), 0);
  ::raise(SIGCONT);
  EXPECT_EQ(ModeOf(pty.Slave()).c_lflag, session.c_lflag);
  terminal.Restore();
  ::raise(SIGCONT);  // after the end nothing is set up again
  EXPECT_EQ(ModeOf(pty.Slave()).c_lflag, found.c_lflag);
}

std::string Lines(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += "x\r";
  return text;
}

// Restore gives back the scroll region, line wrap and the cursor and leaves
// the shell's cursor below the output: on the row after it, on row 25 after
// a full screen, or scrolled below the last row of a short terminal. A second
// Restore writes nothing.
TEST(TerminalTest, RestorePutsTheShellBelowTheOutput) {
  struct Case {
    const char* what;
    int rows;
    std::string text;
    std::string restored;  // all that Restore writes, or its start when it scrolls
    bool scrolls;
  };
  const std::string reset = "\x1b[r\x1b[?7h\x1b[?25h";
  const Case cases[] = {
      {"three lines and two empty ones", 30, "ONE\rTWO\rTHREE\r\r\r", reset + "\x1b[4;1H", false},
      {"a full screen", 25, Lines(30) + "y", reset + "\x1b[25;1H", false},
      {"a short terminal", 12, Lines(20) + "y", reset + "\x1b[12;1H", true},
  };
  for (const Case& c : cases) {
    TestPty pty(c.rows, 80);
    ASSERT_TRUE(pty.Ok());
    Terminal terminal(pty.Slave(), pty.Slave());
    {
      TerminalView view(terminal, 80);
      TextScreen screen(80, view);
      Write(screen, c.text);
      screen.Flush();
    }
    pty.Drain();
    terminal.Restore();
    const std::string out = pty.Drain();
    if (c.scrolls) {
      EXPECT_EQ(out.substr(0, c.restored.size()), c.restored) << c.what;
      EXPECT_NE(out.find('\n', c.restored.size()), std::string::npos) << c.what;
    } else {
      EXPECT_EQ(out, c.restored) << c.what;
    }
    terminal.Restore();
    EXPECT_EQ(pty.Drain(), "") << c.what;
  }
}

TEST(TerminalDeathTest, ExitWithoutTheDestructorStillRestoresTheTerminal) {
  TestPty pty(25, 80);
  ASSERT_TRUE(pty.Ok());
  termios found = ModeOf(pty.Slave());
  EXPECT_EXIT(
      {
        auto* terminal = new Terminal(pty.Slave(), pty.Slave());
        terminal->EnterRaw();
        std::exit(0);
      },
      testing::ExitedWithCode(0), "");
  EXPECT_EQ(ModeOf(pty.Slave()).c_lflag, found.c_lflag);
}

}  // namespace
}  // namespace brambler
