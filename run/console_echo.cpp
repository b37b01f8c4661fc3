#include "run/console_echo.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <string_view>

#include "report/print_layer.h"

namespace brambler {

namespace {

// Whole numbers below this print as their digits, seven at most.
constexpr std::uint32_t kWholeLimit = 10000000;
constexpr std::uint64_t kZeros = 0x3030303030303030ull;
constexpr std::uint64_t kBlanks = 0x2020202020202020ull;
// The three digits of every number below 1000, the first in the lowest byte.
constexpr auto kTriples = [] {
  std::array<std::uint32_t, 1000> triples{};
  for (std::uint32_t n = 0; n < 1000; ++n) {
    triples[n] = (n / 100 + '0') | (n / 10 % 10 + '0') << 8 | (n % 10 + '0') << 16;
  }
  return triples;
}();

// The eight decimal digits of value (below 10^8) with leading zeros, as
// characters, the first in the lowest byte. Each step splits every lane of
// the word in two (by 10^4, then by 100, then by 10), dividing by a
// reciprocal that is exact in the lane's range.
std::uint64_t EightDigits(std::uint32_t value) {
  const std::uint64_t halves = value / 10000 | std::uint64_t{value % 10000} << 32;
  const std::uint64_t hundreds = (halves * 10486 >> 20) & 0x0000007F0000007Full;
  const std::uint64_t pairs = hundreds | (halves - hundreds * 100) << 16;
  const std::uint64_t tens = (pairs * 103 >> 10) & 0x000F000F000F000Full;
  return (tens | (pairs - tens * 10) << 8) | kZeros;
}

}  // namespace

ConsoleEcho::ConsoleEcho(TextScreen& screen)
    : screen_(screen),
      console_(screen),
      steps_(static_cast<std::size_t>((screen.Width() + 1) * (kMostDigits + 1))) {
  const int width = screen.Width();
  if (width == PrintTarget::kNoLimit) return;
  for (int column = 1; column <= width; ++column) {
    for (int digits = 1; digits <= kMostDigits; ++digits) {
      // PrintNumber's steps: the sign, the digits and a blank; a new row
      // first where they do not fit behind the column; then the comma.
      const int length = digits + 2;
      const bool next_row = column > 1 && column + length - 1 > width;
      const int after = (next_row ? 1 : column) + length;
      // Where the number reaches the row's end the screen wraps before the
      // comma: rare enough for the general path.
      if (after > width) continue;
      const int blanks = CommaBlanks(after, width);
      Step& step = steps_[static_cast<std::size_t>(column * (kMostDigits + 1) + digits)];
      step.next_row_first = next_row;
      step.ends_row = blanks == kCommaEndsTheLine;
      step.glyphs = static_cast<std::uint8_t>(length + (step.ends_row ? 0 : blanks));
    }
  }
}

// Out of the echo's way, so that the common path needs no registers saved.
[[gnu::noinline]] void ConsoleEcho::PrintGeneral(float line_number) {
  PrintNumber(console_, line_number, Separator::Comma);
}

// Any number below 10^7 spelled out in full.
[[gnu::always_inline]] inline ConsoleEcho::Spelling ConsoleEcho::SpellWhole(std::uint32_t whole) {
  const std::uint64_t eight = EightDigits(whole);
  // Below 10^7 the first of the eight is always a leading zero.
  const int zeros = std::min(std::countr_zero(eight ^ kZeros) / 8, kMostDigits);
  // The digits moved to the front, blanks behind them, behind the sign's place.
  const std::uint64_t digits = eight >> (8 * zeros) | kBlanks << (64 - 8 * zeros);
  return {digits << 8 | ' ', 8 - zeros};
}

// A number of four digits or more is its thousands, spelled once for the
// lines that share them, and three digits behind them.
[[gnu::always_inline]] inline ConsoleEcho::Spelling ConsoleEcho::Spell(std::uint32_t whole) {
  if (whole < 1000) return SpellWhole(whole);
  const std::uint32_t thousands = whole / 1000;
  // A digit's byte has the blank's bit: or-ed over a blank it replaces it.
  const std::uint64_t last = kTriples[whole - thousands * 1000];
  if (thousands != thousands_.number) [[unlikely]] {
    const Spelling spelled = SpellWhole(thousands);
    thousands_ = {thousands, spelled.text, 8 * (spelled.digits + 1), spelled.digits + 3};
  }
  return {thousands_.text | last << thousands_.last_shift, thousands_.digits};
}

// False, with nothing printed, for a place the steps leave to the general
// path.
[[gnu::always_inline]] inline bool ConsoleEcho::EchoWhole(std::uint32_t whole, bool negative) {
  const Spelling spelling = Spell(whole);
  const Step& step = StepAt(screen_.Column(), spelling.digits);
  if (step.glyphs == 0) return false;
  const std::uint64_t head =
      negative ? (spelling.text & ~std::uint64_t{0xFF}) | '-' : spelling.text;
  if (step.next_row_first) [[unlikely]] {
    PutOnNextRow(head, step);
    return true;
  }
  screen_.PutPlainItem(head, step.glyphs);
  if (step.ends_row) screen_.NextRow();
  return true;
}

[[gnu::noinline]] void ConsoleEcho::PutOnNextRow(std::uint64_t head, const Step& step) {
  screen_.NextRow();
  screen_.PutPlainItem(head, step.glyphs);
  if (step.ends_row) screen_.NextRow();
}

void ConsoleEcho::Echo(float line_number) {
  const float magnitude = std::fabs(line_number);
  if (magnitude < static_cast<float>(kWholeLimit)) {
    const auto whole = static_cast<std::uint32_t>(magnitude);
    if (static_cast<float>(whole) == magnitude && EchoWhole(whole, line_number < 0)) return;
  }
  PrintGeneral(line_number);
}

void ConsoleEcho::EchoPlain(long line_number) {
  if (static_cast<unsigned long>(line_number) >= kWholeLimit ||
      !EchoWhole(static_cast<std::uint32_t>(line_number), false)) {
    PrintGeneral(static_cast<float>(line_number));
  }
}

}  // namespace brambler
