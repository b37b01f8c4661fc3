/*
 * Drives TerminalKeys through a pseudo-terminal for decoding and through pipes for the ways a wait
 * can end. A break is key code 3, whether typed, caused by end of input or by a stop signal. The
 * signal cases run in child processes.
 */
#include "platform/terminal_keys.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <thread>
#include <vector>

#include "platform/piped_keys.h"
#include "testing/test_pty.h"

namespace brambler {
namespace {

TEST(TerminalKeysTest, KeysTypedAtARawTerminal) {
  TestPty pty(25, 80);
  ASSERT_TRUE(pty.Ok());
  StopSignals signals;
  Terminal terminal(pty.Slave(), pty.Slave());
  TerminalKeys keys(terminal, signals);
  EXPECT_TRUE(keys.Live());
  keys.BeginLine();
  // Typed after BeginLine, since the line mode would turn the carriage return into a newline and
  // byte 3 into a signal. Nine bytes make six keys: the three-byte escape sequence gives 29, and
  // the two-byte UTF-8 character gives 130.
  pty.Type("a\x1b[D\r\x03\x7f\xc3\xa9");
  std::vector<int> codes;
  for (int i = 0; i < 6; ++i) codes.push_back(keys.NextKey());
  keys.EndLine();
  EXPECT_EQ(codes, (std::vector<int>{'a', 29, 13, 3, 8, 130}));
  EXPECT_EQ(pty.Drain(), "");  // nothing typed is echoed
}

TEST(TerminalKeysTest, ALoneEscDoesNotWaitForTheNextKey) {
  TestPty pty(25, 80);
  ASSERT_TRUE(pty.Ok());
  StopSignals signals;
  Terminal terminal(pty.Slave(), pty.Slave());
  TerminalKeys keys(terminal, signals);
  keys.BeginLine();
  pty.Type("\x1b");
  EXPECT_EQ(keys.NextKey(), 27);
  // Sent only after the first key has returned, so the Esc had to be decided with no byte
  // following it.
  pty.Type("z");
  EXPECT_EQ(keys.NextKey(), 'z');
  keys.EndLine();
}

TEST(TerminalKeysTest, TheTerminalGoingAwayIsABreak) {
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  ::close(ends[1]);
  StopSignals signals;
  Terminal terminal(ends[0], ends[0]);
  TerminalKeys keys(terminal, signals);
  EXPECT_EQ(keys.NextKey(), 3);
  ::close(ends[0]);
}

// A stop signal sent to the waiting thread while no key comes.
template <typename Keys>
int KeyWhenSignalled(int signal_number) {
  // The write end stays open and nothing is written, so the wait cannot end through end of input;
  // only the signal can give the break.
  int ends[2];
  if (::pipe(ends) != 0) return -1;
  StopSignals signals;
  Terminal terminal(ends[0], ends[1]);
  Keys keys = [&] {
    if constexpr (std::is_same_v<Keys, PipedKeys>) {
      return PipedKeys(ends[0], signals);
    } else {
      return TerminalKeys(terminal, signals);
    }
  }();
  pthread_t waiter = pthread_self();
  std::thread sender([waiter, signal_number] {
    // Leaves time for NextKey to start waiting, so that the signal interrupts the wait itself.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    pthread_kill(waiter, signal_number);
  });
  int key = keys.NextKey();
  sender.join();
  return key;
}

TEST(StopWhileWaitingDeathTest, TerminalKeysGiveABreak) {
  for (int number : {SIGTERM, SIGHUP, SIGINT}) {
    EXPECT_EXIT(std::_Exit(KeyWhenSignalled<TerminalKeys>(number) == 3 ? 0 : 1),
                testing::ExitedWithCode(0), "")
        << number;
  }
}

TEST(StopWhileWaitingDeathTest, PipedKeysGiveABreak) {
  EXPECT_EXIT(std::_Exit(KeyWhenSignalled<PipedKeys>(SIGTERM) == 3 ? 0 : 1),
              testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace brambler
