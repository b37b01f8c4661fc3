/*
 * Checks how the text given to SystemClock selects its source: well-formed values must give exact
 * UTC fields whatever the host's time zone, and malformed or absent ones must leave the clock
 * unfixed.
 */
#include "platform/system_clock.h"

#include <gtest/gtest.h>

#include <string>

namespace brambler {
namespace {

struct EpochCase {
  const char* value;
  ClockReading reading;
};

class SourceDateEpochTest : public testing::TestWithParam<EpochCase> {};

TEST_P(SourceDateEpochTest, TheInstantInUtcWithNoHundredths) {
  SystemClock clock{std::string_view(GetParam().value)};
  ASSERT_TRUE(clock.Fixed());
  ClockReading want = GetParam().reading;
  ClockReading got = clock.Now();
  EXPECT_EQ(got.year, want.year);
  EXPECT_EQ(got.month, want.month);
  EXPECT_EQ(got.day, want.day);
  EXPECT_EQ(got.hour, want.hour);
  EXPECT_EQ(got.minute, want.minute);
  EXPECT_EQ(got.second, want.second);
  EXPECT_EQ(got.hundredths, 0);
}

// The last value is the final second of a leap day: one second more would be 1 March 2000.
INSTANTIATE_TEST_SUITE_P(Values, SourceDateEpochTest,
                         testing::Values(EpochCase{"0", {1970, 1, 1, 0, 0, 0, 0}},
                                         EpochCase{"416592309", {1983, 3, 15, 16, 5, 9, 0}},
                                         EpochCase{"1700000000", {2023, 11, 14, 22, 13, 20, 0}},
                                         EpochCase{"951868799", {2000, 2, 29, 23, 59, 59, 0}}));

class MalformedEpochTest : public testing::TestWithParam<const char*> {};

TEST_P(MalformedEpochTest, TheLocalClockIsUsed) {
  SystemClock clock{std::string_view(GetParam())};
  EXPECT_FALSE(clock.Fixed());
  EXPECT_LT(clock.Now().hundredths, 100);
}

// The twenty-digit value overflows long long. 253402300800 parses, but is the first second of year
// 10000, one past the last four-digit year.
INSTANTIATE_TEST_SUITE_P(Values, MalformedEpochTest,
                         testing::Values("", "abc", "12x", " 12", "-5", "1.5",
                                         "99999999999999999999", "253402300800"));

TEST(SystemClockTest, WithoutAnEpochTheLocalClock) {
  SystemClock clock;
  EXPECT_FALSE(clock.Fixed());
  ClockReading now = clock.Now();
  // A lower bound only, as the real time is not known here; it relies on the host's clock being
  // set.
  EXPECT_GE(now.year, 2024);
  EXPECT_LT(now.hundredths, 100);
}

}  // namespace
}  // namespace brambler
