#include "report/format_number.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

#include "report/digit_pairs.h"

namespace brambler {
namespace {

constexpr int kSignificant = 7;
// Whole numbers below this have at most seven digits and print as they are.
constexpr float kPlainLimit = 10000000.0f;
// Enough places to spell out any float exactly, so that the first eight
// digits are the true ones and no earlier rounding can bump the eighth.
constexpr int kExactPlaces = 115;

std::string SignOf(bool negative) { return negative ? "-" : " "; }

// Whole numbers, every echoed line number among them, are spelled out in
// place; none that reaches here has more than seven digits.
std::size_t WholeNumber(bool negative, unsigned long magnitude, char* text) {
  const std::size_t digits = 1 + (magnitude >= 10) + (magnitude >= 100) + (magnitude >= 1000) +
                             (magnitude >= 10000) + (magnitude >= 100000) + (magnitude >= 1000000);
  text[0] = negative ? '-' : ' ';
  PutDigitsBefore(text + 1 + digits, magnitude);
  return digits + 1;
}

struct Rounded {
  char digits[kSignificant];
  int length;     // digits left after dropping trailing zeros, 1..7
  int point_exp;  // magnitude = 0.D x 10^point_exp, i.e. e + n
};

Rounded RoundToSeven(double magnitude) {
  char text[kExactPlaces + 16];
  std::snprintf(text, sizeof text, "%.*e", kExactPlaces, magnitude);
  // text is "d.ddd...e+XX": the first digit, the point, the rest.
  long leading = text[0] - '0';
  for (int i = 2; i < kSignificant + 1; ++i) leading = leading * 10 + (text[i] - '0');
  int exp10 = std::atoi(text + kExactPlaces + 3);
  if (text[kSignificant + 1] >= '5') ++leading;
  if (leading == 10000000) {
    leading = 1000000;
    ++exp10;
  }
  Rounded r{};
  for (int i = kSignificant - 1; i >= 0; --i, leading /= 10) r.digits[i] = '0' + leading % 10;
  r.length = kSignificant;
  while (r.length > 1 && r.digits[r.length - 1] == '0') --r.length;
  r.point_exp = exp10 + 1;
  return r;
}

std::string FixedForm(const Rounded& r) {
  std::string_view d(r.digits, r.length);
  if (r.point_exp >= r.length) return std::string(d) + std::string(r.point_exp - r.length, '0');
  if (r.point_exp > 0) {
    return std::string(d.substr(0, r.point_exp)) + "." + std::string(d.substr(r.point_exp));
  }
  return "." + std::string(-r.point_exp, '0') + std::string(d);
}

std::string ExponentForm(const Rounded& r) {
  std::string text(1, r.digits[0]);
  if (r.length > 1) text += "." + std::string(r.digits + 1, r.length - 1);
  int exponent = r.point_exp - 1;
  int size = std::abs(exponent);  // a float's exponent never needs a third digit
  text += exponent < 0 ? "E-" : "E+";
  text += static_cast<char>('0' + size / 10);
  text += static_cast<char>('0' + size % 10);
  return text;
}

}  // namespace

std::string FormatNumber(std::int16_t value) {
  char text[kNumberTextRoom];
  return std::string(text,
                     WholeNumber(value < 0, static_cast<unsigned long>(std::labs(value)), text));
}

std::string FormatNumber(float value) {
  char text[kNumberTextRoom];
  return std::string(text, FormatNumber(value, text));
}

std::size_t FormatNumber(float value, char* text) {
  // Whole numbers first, every echoed line number among them: below the
  // limit the conversion is exact both ways, so it tells one (never a NaN).
  const float magnitude = std::fabs(value);
  if (magnitude < kPlainLimit) {
    const auto whole = static_cast<unsigned long>(magnitude);
    if (static_cast<float>(whole) == magnitude) return WholeNumber(value < 0, whole, text);
  }
  // No count of the system grows past the float range; should one ever do,
  // it prints as the largest value rather than as unreadable digits.
  if (!std::isfinite(value)) value = std::copysign(std::numeric_limits<float>::max(), value);
  Rounded r = RoundToSeven(std::fabs(value));
  int exponent = r.point_exp - r.length;  // magnitude = D x 10^exponent
  bool fixed = exponent >= -kSignificant && r.point_exp <= kSignificant;
  std::string spelled = SignOf(value < 0) + (fixed ? FixedForm(r) : ExponentForm(r));
  std::memcpy(text, spelled.data(), spelled.size());
  return spelled.size();
}

}  // namespace brambler
