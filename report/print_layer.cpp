/*
 * Puts texts, numbers, tabs and separators on a PrintTarget, which alone keeps the column and
 * width between calls. An item that would overrun the line first starts a new one, then is
 * written, and its separator then leaves the position, fills to the next zone or ends the line.
 * Numbers try to send their text, blank and comma blanks in one write, and otherwise go the same
 * way as texts.
 */
#include "report/print_layer.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

#include "report/format_number.h"

namespace brambler {
namespace {

constexpr int kZoneWidth = 14;

constexpr std::array<char, 256> kBlankRun = [] {
  std::array<char, 256> blanks{};
  blanks.fill(' ');
  return blanks;
}();

// A count of 300 goes out as 256 and 44; zero or less writes nothing.
void WriteBlanks(PrintTarget& target, int count) {
  while (count > 0) {
    int run = std::min<int>(count, kBlankRun.size());
    target.WritePrinting(std::string_view(kBlankRun.data(), run));
    count -= run;
  }
}

bool HasLimit(int width) { return width != PrintTarget::kNoLimit; }

void NextZone(PrintTarget& target) {
  int blanks = CommaBlanks(target.CurrentColumn(), target.LineWidth());
  if (blanks == kCommaEndsTheLine) {
    NewLine(target);
    return;
  }
  WriteBlanks(target, blanks);
}

// Room for a number text, its blank and the blanks of a comma.
constexpr std::size_t kNumberItemRoom = kNumberTextRoom + 1 + kZoneWidth;

// The number text in text, its blank and the blanks of a comma go out as one
// text where no line end falls among them: a number text is all printing
// bytes, each of which moves every target one column on.
void PrintNumberText(PrintTarget& target, char (&text)[kNumberItemRoom], std::size_t number,
                     Separator separator) {
  int length = static_cast<int>(number);
  text[length++] = ' ';
  // FitRule's test, with the width and column asked once.
  const int width = target.LineWidth();
  int column = target.CurrentColumn();
  // At column 77 of 80 a five-byte item would end at 81 and moves down. At column 1 a new line
  // would gain nothing.
  if (HasLimit(width) && column > 1 && column + length - 1 > width) {
    NewLine(target);
    column = target.CurrentColumn();
  }
  if (separator == Separator::Comma) {
    int after = column + length;
    // Where the number fills the last column, after is width + 1 and the target may already have
    // wrapped, so ApplySeparator asks for the column afresh.
    int blanks = after <= width ? CommaBlanks(after, width) : kCommaEndsTheLine;
    if (blanks != kCommaEndsTheLine) {
      // A comma's blanks are at most a zone: the whole zone is filled at once.
      std::memset(text + length, ' ', kZoneWidth);
      target.WritePrinting(std::string_view(text, static_cast<std::size_t>(length + blanks)));
      return;
    }
  }
  target.WritePrinting(std::string_view(text, static_cast<std::size_t>(length)));
  ApplySeparator(target, separator);
}

}  // namespace

int CommaBlanks(int column, int width) {
  // Zones start at 1, 15, 29 and so on; column 15, itself a start, goes on to 29.
  int zone = ((column - 1) / kZoneWidth + 1) * kZoneWidth + 1;
  // The next zone must fit whole: at width 80, column 56 gets one blank to 57, but from 57 the
  // zone 71 to 84 overruns.
  if (HasLimit(width) && column > 1 && zone + kZoneWidth - 1 > width) return kCommaEndsTheLine;
  return zone - column;
}

void FitRule(PrintTarget& target, int length) {
  int width = target.LineWidth();
  if (!HasLimit(width)) return;
  int column = target.CurrentColumn();
  // The length is tested first, so that a huge one never reaches the sum, where it could overflow.
  if (column > 1 && (length > PrintTarget::kNoLimit || column + length - 1 > width)) {
    NewLine(target);
  }
}

void PrintText(PrintTarget& target, std::string_view text, Separator separator) {
  // Capped at 256 before the cast, so that a very large size cannot turn negative.
  FitRule(target, static_cast<int>(std::min<std::size_t>(text.size(), PrintTarget::kNoLimit + 1)));
  if (separator == Separator::EndOfStatement) {
    target.WriteLine(text);
    return;
  }
  target.WriteChars(text);
  ApplySeparator(target, separator);
}

void PrintNumber(PrintTarget& target, std::int16_t value, Separator separator) {
  char text[kNumberItemRoom];
  std::string number = FormatNumber(value);
  PrintNumberText(target, text, number.copy(text, kNumberTextRoom), separator);
}

void PrintNumber(PrintTarget& target, float value, Separator separator) {
  char text[kNumberItemRoom];
  PrintNumberText(target, text, FormatNumber(value, text), separator);
}

void PrintCount(PrintTarget& target, std::int64_t count, Separator separator) {
  if (count >= std::numeric_limits<std::int16_t>::min() &&
      count <= std::numeric_limits<std::int16_t>::max()) {
    PrintNumber(target, static_cast<std::int16_t>(count), separator);
    return;
  }
  char text[24];
  // Negated as unsigned, because the lowest 64-bit value has no positive counterpart in the signed
  // type.
  const auto magnitude = static_cast<unsigned long long>(count);
  const int length = std::snprintf(text, sizeof text, "%c%llu ", count < 0 ? '-' : ' ',
                                   count < 0 ? 0 - magnitude : magnitude);
  PrintText(target, std::string_view(text, length), separator);
}

void PrintTab(PrintTarget& target, int column) {
  int width = target.LineWidth();
  // Columns past the width wrap: at width 80, 81 becomes 1 and 90 becomes 10. Below 1 counts as 1.
  int stop = (std::max(column, 1) - 1) % width + 1;
  if (target.CurrentColumn() > stop) {
    NewLine(target);
    WriteBlanks(target, stop - 1);
    return;
  }
  WriteBlanks(target, stop - target.CurrentColumn());
}

void NewLine(PrintTarget& target) { target.EndLine(); }

void ApplySeparator(PrintTarget& target, Separator separator) {
  switch (separator) {
    case Separator::Semicolon:
      return;
    case Separator::Comma:
      NextZone(target);
      return;
    case Separator::EndOfStatement:
      NewLine(target);
      return;
  }
}

}  // namespace brambler
