/*
 * Reads the number at the front of a text in one forward pass, through a cursor that hides blanks
 * and letter case. The digits and a power of ten are gathered apart, the suffix adjusts the power,
 * and the value is formed and checked against the limits only at the end. That is why 0.1E39 fits,
 * as 1 with power 38, while 1E39 overflows.
 */
#include "source/number_reading.h"

#include <cmath>

namespace brambler {
namespace {

constexpr double kLargestValue = 1.70141173e38;
constexpr int kHighestPower = 38;
constexpr int kLowestPower = -55;
// Digits past what a double holds change nothing but the power, so a long
// fraction is not mistaken for a tiny value.
constexpr int kSignificantDigits = 17;
// Keeps a long exponent from overflowing the count; far beyond either limit.
constexpr int kExponentClamp = 10000;
constexpr int kEnd = -1;

// Take steps over the character that Peek has just found, so it must follow a Peek that did not
// return kEnd; past the end, Peek's equality test would no longer stop.
class Cursor {
 public:
  explicit Cursor(std::string_view text) : text_(text) {}

  // The next character that is not skipped, upper case, or kEnd.
  int Peek() {
    while (pos_ < text_.size() && IsSkipped(text_[pos_])) ++pos_;
    if (pos_ == text_.size()) return kEnd;
    // Through unsigned char, so that byte 0xFF is 255 and cannot be mistaken for kEnd where char
    // is signed.
    const int c = static_cast<unsigned char>(text_[pos_]);
    return (c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c;
  }
  void Take() { ++pos_; }
  std::size_t Position() const { return pos_; }

 private:
  static bool IsSkipped(char c) { return c == ' ' || c == '\t' || c == '\n'; }

  std::string_view text_;
  std::size_t pos_ = 0;
};

bool IsDigit(int c) { return c >= '0' && c <= '9'; }

int DigitValue(int c, int base) {
  int value = -1;
  if (IsDigit(c)) value = c - '0';
  if (c >= 'A' && c <= 'F') value = c - 'A' + 10;
  return value < base ? value : -1;
}

struct Mantissa {
  double digits = 0;
  int power = 0;  // of ten, applied to digits
  bool negative = false;
  bool overflow = false;
};

void ReadBased(Cursor& cursor, Mantissa& m) {
  cursor.Take();
  int base = 8;
  if (cursor.Peek() == 'H') {
    base = 16;
    cursor.Take();
  } else if (cursor.Peek() == 'O') {
    cursor.Take();
  }
  long value = 0;
  for (int digit; (digit = DigitValue(cursor.Peek(), base)) >= 0; cursor.Take()) {
    value = value * base + digit;
    // Tested at every digit, so value cannot outgrow a long however many digits follow.
    if (value > 0xFFFF) {
      m.overflow = true;
      return;
    }
  }
  // The sign is already in digits here: FFFF becomes -1 and 8000 becomes -32768, while negative
  // stays false.
  m.digits = static_cast<double>(value >= 0x8000 ? value - 0x10000 : value);
}

// Returns whether any digit or point was read.
bool ReadDecimal(Cursor& cursor, Mantissa& m) {
  if (cursor.Peek() == '+' || cursor.Peek() == '-') {
    m.negative = cursor.Peek() == '-';
    cursor.Take();
  }
  bool seen = false, point = false;
  int significant = 0;
  for (int c = cursor.Peek(); IsDigit(c) || (c == '.' && !point); c = cursor.Peek()) {
    cursor.Take();
    seen = true;
    if (c == '.') {
      point = true;
      continue;
    }
    // Leading zeros do not use up the significant digits, but after the point they still lower the
    // power: 0.001 gives digits 1 and power -3.
    if (significant > 0 || c != '0') ++significant;
    if (significant <= kSignificantDigits) {
      m.digits = m.digits * 10 + (c - '0');
      if (point) --m.power;
    } else if (!point) {
      ++m.power;
    }
  }
  return seen;
}

int ReadExponent(Cursor& cursor) {
  cursor.Take();
  bool negative = false;
  if (cursor.Peek() == '+' || cursor.Peek() == '-') {
    negative = cursor.Peek() == '-';
    cursor.Take();
  }
  int exponent = 0;
  for (int c = cursor.Peek(); IsDigit(c); c = cursor.Peek()) {
    cursor.Take();
    if (exponent < kExponentClamp) exponent = exponent * 10 + (c - '0');
  }
  return negative ? -exponent : exponent;
}

void ReadSuffix(Cursor& cursor, Mantissa& m) {
  const int c = cursor.Peek();
  if (c == '%' || c == '#' || c == '!') {
    cursor.Take();
  } else if (c == 'E' || c == 'D') {
    m.power += ReadExponent(cursor);
  }
}

void Scale(const Mantissa& m, NumberReading& reading) {
  if (m.power > kHighestPower) {
    reading.overflow = true;
    return;
  }
  // Too small is no error: the value stays 0, as for 1E-56.
  if (m.power < kLowestPower) return;
  // Divides for a negative power because 10 to the 2nd is exact in a double and 10 to the -2nd is
  // not.
  double value =
      m.power >= 0 ? m.digits * std::pow(10.0, m.power) : m.digits / std::pow(10.0, -m.power);
  if (std::fabs(value) > kLargestValue) {
    reading.overflow = true;
    return;
  }
  reading.value = m.negative ? -value : value;
}

}  // namespace

NumberReading ReadNumber(std::string_view text) {
  NumberReading reading;
  Cursor cursor(text);
  Mantissa m;
  bool started = true;
  if (cursor.Peek() == '&') {
    ReadBased(cursor, m);
  } else {
    started = ReadDecimal(cursor, m);
  }
  // Without a digit or point an E is no exponent: E5 consumes nothing.
  if (!m.overflow && started) ReadSuffix(cursor, m);
  // Moves past trailing blanks, so that consumed counts them: "100 " gives 4.
  cursor.Peek();
  reading.consumed = cursor.Position();
  if (m.overflow) {
    reading.overflow = true;
    return reading;
  }
  Scale(m, reading);
  return reading;
}

}  // namespace brambler
