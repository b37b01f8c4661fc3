/*
 * Runs each check in a child process through EXPECT_EXIT, since a raised signal may end the
 * process and StopSignals changes its handlers. The child reports through its exit code or the
 * signal that killed it.
 */
#include "platform/stop_signals.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>

namespace brambler {
namespace {

class StopSignalsDeathTest : public testing::TestWithParam<int> {};

// Exit code 1 means the signal was not noted, and 2 that ReraiseIfCaught returned; either fails
// the match, which needs death by that very signal.
TEST_P(StopSignalsDeathTest, NotedThenRaisedAgainAfterTheRun) {
  int number = GetParam();
  EXPECT_EXIT(
      {
        StopSignals signals;
        raise(number);
        if (signals.Caught() != number) std::_Exit(1);
        signals.ReraiseIfCaught();
        std::_Exit(2);
      },
      testing::KilledBySignal(number), "");
}

INSTANTIATE_TEST_SUITE_P(Signals, StopSignalsDeathTest,
                         testing::Values(SIGTERM, SIGHUP, SIGINT, SIGQUIT));

TEST(StopSignalsExitDeathTest, WithoutASignalNothingIsRaised) {
  EXPECT_EXIT(
      {
        StopSignals signals;
        if (signals.Caught() != 0) std::_Exit(1);
        signals.ReraiseIfCaught();
        std::_Exit(0);
      },
      testing::ExitedWithCode(0), "");
}

// The read end is closed before the write, so the write meets a pipe with no reader. With SIGPIPE
// at its default the child would die there instead of reaching the exit with 0.
TEST(StopSignalsExitDeathTest, AClosedPipeIsAFailedWriteNotTheEnd) {
  EXPECT_EXIT(
      {
        StopSignals signals;
        int ends[2];
        if (::pipe(ends) != 0) std::_Exit(1);
        ::close(ends[0]);
        bool refused = ::write(ends[1], "x", 1) < 0 && errno == EPIPE;
        std::_Exit(refused && signals.Caught() == 0 ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace brambler
