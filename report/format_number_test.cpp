/*
 * Pins the exact text of both FormatNumber overloads, leading blank or minus sign included, from
 * tables of value and expected text. The float table walks the edges where the form changes: whole
 * numbers, rounding at the eighth digit, fixed against exponent form, and the ends of the float
 * range.
 */
#include "report/format_number.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace brambler {
namespace {

struct RealCase {
  float value;
  std::string text;
};

TEST(FormatNumberTest, RealsFollowTheSevenDigitRule) {
  // 16777216 becomes 1.677722 because its eighth digit is 6. .0000012 is two digits times ten to
  // the minus seven, which just meets the limit for the fixed form.
  const RealCase cases[] = {
      {0.0f, " 0"},
      {-0.0f, " 0"},
      {7.0f, " 7"},
      {-3.0f, "-3"},
      {65535.0f, " 65535"},
      {1234567.0f, " 1234567"},
      {9999999.0f, " 9999999"},
      {12345678.0f, " 1.234568E+07"},
      {10000000.0f, " 1E+07"},
      {16777216.0f, " 1.677722E+07"},
      {9999999.5f, " 1E+07"},
      {999999.94f, " 999999.9"},
      {1234568.5f, " 1234569"},  // a tie rounds up, not to even
      {0.01f, " .01"},           // stored as .0099999997...: the carry restores it
      {0.00001f, " .00001"},
      {1e11f, " 1E+11"},
      {123456.7f, " 123456.7"},
      {2.25f, " 2.25"},
      {0.5f, " .5"},
      {-0.25f, "-.25"},
      {0.1f, " .1"},
      {1.0f / 3.0f, " .3333333"},  // eighth digit 4 stays down
      {2.0f / 3.0f, " .6666667"},
      {0.0000001f, " .0000001"},
      {0.0000012f, " .0000012"},
      {0.00000001f, " 1E-08"},
      {0.00000015f, " 1.5E-07"},  // point fits, but e is below -7
      {-1e-10f, "-1E-10"},
      {1e20f, " 1E+20"},
      {std::numeric_limits<float>::max(), " 3.402823E+38"},
      {std::numeric_limits<float>::denorm_min(), " 1.401298E-45"},
  };
  for (const RealCase& c : cases) {
    EXPECT_EQ(FormatNumber(c.value), c.text) << "value " << c.value;
  }
}

TEST(FormatNumberTest, IntegersCarryTheirSign) {
  // -32768 has no positive twin in sixteen bits, so it holds the magnitude to being taken in a
  // wider type.
  const std::pair<std::int16_t, std::string> cases[] = {
      {0, " 0"}, {3, " 3"}, {-1, "-1"}, {32767, " 32767"}, {-32768, "-32768"}, {100, " 100"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(FormatNumber(value), text) << value;
}

TEST(FormatNumberTest, NonFiniteValuesPrintAsTheLargestReal) {
  EXPECT_EQ(FormatNumber(std::numeric_limits<float>::infinity()), " 3.402823E+38");
  EXPECT_EQ(FormatNumber(-std::numeric_limits<float>::infinity()), "-3.402823E+38");
}

}  // namespace
}  // namespace brambler
