/*
 * Checks ReadNumber against tables of texts, with the value, the overflow flag and the count of
 * characters taken. One parameterized test runs the three tables, for decimal texts, based
 * integers, and marks with exponents. A separate test rounds the values of two-character texts.
 */
#include "source/number_reading.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace brambler {
namespace {

struct NumberCase {
  std::string text;
  double value;
  bool overflow;
  std::size_t consumed;
};

class ReadNumberTest : public testing::TestWithParam<NumberCase> {};

TEST_P(ReadNumberTest, ReadsValueAndExtent) {
  const NumberCase& c = GetParam();
  const NumberReading r = ReadNumber(c.text);
  EXPECT_EQ(r.overflow, c.overflow) << '"' << c.text << '"';
  // After an overflow neither the value nor the extent is compared, so the zeros in those rows are
  // fillers.
  if (!c.overflow) {
    EXPECT_DOUBLE_EQ(r.value, c.value) << '"' << c.text << '"';
    EXPECT_EQ(r.consumed, c.consumed) << '"' << c.text << '"';
  }
}

// Blanks inside a number vanish, so "1 2" is 12 with three characters taken. A second point ends
// the reading: 1.2.3 gives 1.2. The long fraction takes its value from the first 17 digits, yet
// all 61 characters are consumed.
INSTANTIATE_TEST_SUITE_P(
    Decimal, ReadNumberTest,
    testing::Values(NumberCase{"100 ", 100, false, 4}, NumberCase{"1 2", 12, false, 3},
                    NumberCase{"3X", 3, false, 1}, NumberCase{".5", 0.5, false, 2},
                    NumberCase{"1.5 ", 1.5, false, 4}, NumberCase{"-5 ", -5, false, 3},
                    NumberCase{"+ 7", 7, false, 3}, NumberCase{"1.2.3", 1.2, false, 3},
                    NumberCase{"1\t2\n3", 123, false, 5}, NumberCase{"", 0, false, 0},
                    NumberCase{"  ", 0, false, 2}, NumberCase{"X", 0, false, 0},
                    NumberCase{"100PRINT ", 100, false, 3}, NumberCase{"1,2", 1, false, 1},
                    NumberCase{"40000 ", 40000, false, 6},
                    NumberCase{"0.12345678901234567890123456789012345678901234567890123456789",
                               0.12345678901234568, false, 61}));

// Without a letter the base is 8, so &17 is 15 and &8 stops after the ampersand with 0. &177777 is
// 65535, taken as -1, and &200000 is one more and overflows. Leading zeros do not count toward the
// 16 bits. An exponent may follow octal digits: &7E1 is 7 times 10.
INSTANTIATE_TEST_SUITE_P(
    Based, ReadNumberTest,
    testing::Values(NumberCase{"&H10 ", 16, false, 5}, NumberCase{"&h1f", 31, false, 4},
                    NumberCase{"&HFFFF", -1, false, 6}, NumberCase{"&H7FFF", 32767, false, 6},
                    NumberCase{"&H8000", -32768, false, 6}, NumberCase{"&H", 0, false, 2},
                    NumberCase{"&", 0, false, 1}, NumberCase{"&7", 7, false, 2},
                    NumberCase{"&O17", 15, false, 4}, NumberCase{"&17", 15, false, 3},
                    NumberCase{"&8", 0, false, 1}, NumberCase{"&177777", -1, false, 7},
                    NumberCase{"& H 1 F", 31, false, 7}, NumberCase{"&HG", 0, false, 2},
                    NumberCase{"&H10000", 0, true, 0}, NumberCase{"&200000", 0, true, 0},
                    NumberCase{"&H0000FFFF", -1, false, 10}, NumberCase{"&7%", 7, false, 3},
                    NumberCase{"&7E1", 70, false, 4}));

// One mark or one exponent is taken, not both: 5!% and 1E2% leave the percent sign. An E without
// digits is still consumed and means power 0, so 1E is 1 with two characters. The pairs 1E38 and
// 1E39, and 1E-55 and 1E-56, lie on either side of the power limits.
INSTANTIATE_TEST_SUITE_P(
    MarksAndExponents, ReadNumberTest,
    testing::Values(NumberCase{"5%", 5, false, 2}, NumberCase{"5#X", 5, false, 2},
                    NumberCase{"5!%", 5, false, 2}, NumberCase{"1E3", 1000, false, 3},
                    NumberCase{"1d3", 1000, false, 3}, NumberCase{"1E-2", 0.01, false, 4},
                    NumberCase{"1E+2", 100, false, 4}, NumberCase{"1E", 1, false, 2},
                    NumberCase{"2E-", 2, false, 3}, NumberCase{"1E2%", 100, false, 3},
                    NumberCase{"1 E 2", 100, false, 5}, NumberCase{"E5", 0, false, 0},
                    NumberCase{"1E38", 1e38, false, 4}, NumberCase{"1.7E38", 1.7e38, false, 6},
                    NumberCase{"1E40", 0, true, 0}, NumberCase{"1E39", 0, true, 0},
                    NumberCase{"2E38", 0, true, 0}, NumberCase{"0.1E39", 1e38, false, 6},
                    NumberCase{"1E-55", 1e-55, false, 5}, NumberCase{"1E-56", 0, false, 5},
                    NumberCase{"1E99999999999", 0, true, 0},
                    NumberCase{"1E-99999999999", 0, false, 14}));

// The store's bucket reads only a key's first two characters and rounds them.
TEST(ReadNumberBucketTest, PairsReadAsTheStoreRoundsThem) {
  const struct {
    std::string pair;
    long bucket;
  } cases[] = {{"  ", 0}, {" 1", 1}, {" .", 0}, {" &", 0},  {"12", 12},
               {"6X", 6}, {".4", 0}, {".5", 1}, {"&7", 7},  {"&H", 0},
               {"&O", 0}, {"&8", 0}, {"HF", 0}, {"65", 65}, {"92", 92}};
  for (const auto& c : cases) {
    const NumberReading r = ReadNumber(c.pair);
    EXPECT_FALSE(r.overflow) << c.pair;
    // lround takes halves away from zero, so .5 gives 1 where .4 gives 0.
    EXPECT_EQ(std::lround(r.value), c.bucket) << '"' << c.pair << '"';
  }
}

}  // namespace
}  // namespace brambler
