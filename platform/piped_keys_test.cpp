#include "platform/piped_keys.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace brambler {
namespace {

// The first count keys of a piped input.
std::vector<int> KeysOf(const std::string& input, std::size_t count) {
  StopSignals signals;
  int ends[2];
  EXPECT_EQ(::pipe(ends), 0);
  EXPECT_EQ(::write(ends[1], input.data(), input.size()), static_cast<ssize_t>(input.size()));
  ::close(ends[1]);
  PipedKeys keys(ends[0], signals);
  std::vector<int> codes;
  while (codes.size() < count) codes.push_back(keys.NextKey());
  ::close(ends[0]);
  return codes;
}

struct PipedCase {
  const char* name;
  std::string input;
  std::vector<int> keys;
};

class PipedKeysTest : public testing::TestWithParam<PipedCase> {};

TEST_P(PipedKeysTest, EachByteIsAKeyAndLineEndsAreEnter) {
  std::vector<int> expected = GetParam().keys;
  expected.push_back(3);  // the end of the input stays a break
  EXPECT_EQ(KeysOf(GetParam().input, expected.size()), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, PipedKeysTest,
    testing::Values(PipedCase{"Empty", "", {3}},
                    PipedCase{"LineFeed", "AB\nC", {'A', 'B', 13, 'C', 3}},
                    PipedCase{"ReturnLineFeed", "A\r\nB\r\n", {'A', 13, 'B', 13, 3}},
                    PipedCase{"LoneReturn", "A\rB", {'A', 13, 'B', 3}},
                    PipedCase{"EmptyLines", "\n\r\n\r\r\n", {13, 13, 13, 13, 3}},
                    PipedCase{"BytesAsTheyAre", "\x1b\x7f\x08\x80\xff", {27, 127, 8, 128, 255, 3}},
                    PipedCase{"ABreakInTheInput",
                              "A\x03"
                              "B",
                              {'A', 3, 'B', 3}}),
    [](const testing::TestParamInfo<PipedCase>& info) { return info.param.name; });

TEST(PipedKeysBlockTest, ReturnAndLineFeedSplitOverTwoReads) {
  std::string input(4095, 'x');
  input += "\r\ny";
  std::vector<int> keys = KeysOf(input, 4098);
  EXPECT_EQ(keys[4095], 13);
  EXPECT_EQ(keys[4096], 'y');
  EXPECT_EQ(keys[4097], 3);
}

// The stop signal is taken by another thread, so the wait for a key cannot
// count on its read being interrupted; a wait that never ends is ended by
// the alarm, and the test fails.
TEST(PipedKeysDeathTest, AStopWhileAKeyIsAwaitedIsABreak) {
  EXPECT_EXIT(
      {
        StopSignals signals;
        int ends[2];
        if (::pipe(ends) != 0) std::_Exit(1);
        PipedKeys keys(ends[0], signals);
        std::thread other([] {
          std::this_thread::sleep_for(std::chrono::milliseconds(50));
          ::raise(SIGTERM);
        });
        ::alarm(5);
        const int key = keys.NextKey();
        other.join();
        std::_Exit(key == 3 ? 0 : 2);
      },
      testing::ExitedWithCode(0), "");
}

TEST(PipedKeysBlockTest, NotLive) {
  StopSignals signals;
  PipedKeys keys(0, signals);
  EXPECT_FALSE(keys.Live());
}

}  // namespace
}  // namespace brambler
