#include "run/console_echo.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <string_view>

#include "report/digit_pairs.h"
#include "report/print_layer.h"

namespace brambler {

namespace {

constexpr std::uint64_t kZeros = 0x3030303030303030ull;
constexpr std::uint64_t kBlanks = 0x2020202020202020ull;
// A table small enough to stay in the cache beside the filing's.
constexpr auto kPairs = [] {
  std::array<std::uint16_t, 100> pairs{};
  for (std::uint32_t n = 0; n < 100; ++n) {
    pairs[n] = static_cast<std::uint16_t>(kDigitPairs[2 * n] | kDigitPairs[2 * n + 1] << 8);
  }
  return pairs;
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
      steps_(static_cast<std::size_t>((screen.Width() + 1) * (kMostDigits + 1))),
      pairs_(kPairs) {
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
      if (!next_row && step.ends_row) step.way = Way::kEndingRow;
      if (!next_row && !step.ends_row && TextScreen::FitsWithin(step.glyphs) &&
          column + step.glyphs <= width) {
        step.way = Way::kWithin;
      }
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

// The numbers that start with the digits of leading and go on for as many
// as unit tells.
ConsoleEcho::Prefix ConsoleEcho::SpellPrefix(std::uint32_t leading, std::uint32_t unit,
                                             int digits_behind) {
  const Spelling spelled = SpellWhole(leading);
  return {std::uint64_t{leading} * unit, spelled.text,
          std::uint64_t{1} << (8 * (spelled.digits + 1)),
          static_cast<std::size_t>(spelled.digits + digits_behind)};
}

// The hundreds of whole spelled from the thousands kept; false when whole
// does not share them.
[[gnu::always_inline]] inline bool ConsoleEcho::FollowHundreds(unsigned long whole) {
  const std::uint64_t past = whole - thousands_.first;
  if (whole >= kWholeLimit || past >= 1000) return false;
  const std::uint64_t digit = past / 100;
  // A digit's byte has the blank's bit: or-ed over a blank it replaces it.
  hundreds_ = {thousands_.first + digit * 100, thousands_.text | (digit + '0') * thousands_.scale,
               thousands_.scale << 8, thousands_.digits};
  return true;
}

// A number of three digits or more is its hundreds, spelled once for the
// lines that share them, and two digits behind them.
[[gnu::always_inline]] inline ConsoleEcho::Spelling ConsoleEcho::Spell(std::uint32_t whole) {
  if (whole < 100) return SpellWhole(whole);
  if (!KeepsHundreds(whole)) [[unlikely]] {
    const std::uint32_t hundreds = whole / 100;
    if (hundreds >= 10) thousands_ = SpellPrefix(hundreds / 10, 1000, 3);
    hundreds_ = SpellPrefix(hundreds, 100, 2);
  }
  return {KeptSpelling(whole), static_cast<int>(hundreds_.digits)};
}

// False, with nothing printed, for a place the steps leave to the general
// path.
[[gnu::always_inline]] inline bool ConsoleEcho::EchoWhole(std::uint32_t whole, bool negative) {
  const Spelling spelling = Spell(whole);
  const Step step = StepAt(screen_.Column(), static_cast<std::size_t>(spelling.digits));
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

// The common echo: hundreds kept, and an item that the screen takes a short
// way. Anything else goes the whole way, out of line, so that this needs no
// registers saved.
void ConsoleEcho::EchoPlain(long line_number) {
  const auto whole = static_cast<unsigned long>(line_number);
  if (!KeepsHundreds(whole)) [[unlikely]] {
    EchoPlainOther(line_number);
    return;
  }
  const Step step = StepAt(screen_.Column(), hundreds_.digits);
  const std::uint64_t head = KeptSpelling(whole);
  if (step.way == Way::kWithin) {
    screen_.PutItemWithin(head, step.glyphs);
  } else if (step.way == Way::kEndingRow) {
    screen_.PutItemEndingRow(head, step.glyphs);
  } else {
    EchoPlainOther(line_number);
  }
}

[[gnu::noinline]] void ConsoleEcho::EchoPlainOther(long line_number) {
  if (static_cast<unsigned long>(line_number) >= kWholeLimit ||
      !EchoWhole(static_cast<std::uint32_t>(line_number), false)) {
    PrintGeneral(static_cast<float>(line_number));
  }
}

}  // namespace brambler
