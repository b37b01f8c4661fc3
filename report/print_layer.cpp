#include "report/print_layer.h"

#include <algorithm>
#include <array>

namespace brambler {
namespace {

constexpr int kZoneWidth = 14;

constexpr std::array<char, 256> kBlankRun = [] {
  std::array<char, 256> blanks{};
  blanks.fill(' ');
  return blanks;
}();

void WriteBlanks(PrintTarget& target, int count) {
  while (count > 0) {
    int run = std::min<int>(count, kBlankRun.size());
    target.WriteChars(std::string_view(kBlankRun.data(), run));
    count -= run;
  }
}

bool HasLimit(int width) { return width != PrintTarget::kNoLimit; }

void NextZone(PrintTarget& target) {
  int column = target.CurrentColumn();
  int zone = ((column - 1) / kZoneWidth + 1) * kZoneWidth + 1;
  if (HasLimit(target.LineWidth()) && column > 1 && zone + kZoneWidth - 1 > target.LineWidth()) {
    NewLine(target);
    return;
  }
  WriteBlanks(target, zone - column);
}

// The number text and its trailing blank go out as one text.
void PrintNumberText(PrintTarget& target, std::string text, Separator separator) {
  text += ' ';
  FitRule(target, static_cast<int>(text.size()));
  target.WriteChars(text);
  ApplySeparator(target, separator);
}

}  // namespace

void FitRule(PrintTarget& target, int length) {
  int width = target.LineWidth();
  if (!HasLimit(width)) return;
  int column = target.CurrentColumn();
  if (column > 1 && (length > PrintTarget::kNoLimit || column + length - 1 > width)) {
    NewLine(target);
  }
}

void PrintText(PrintTarget& target, std::string_view text, Separator separator) {
  FitRule(target, static_cast<int>(std::min<std::size_t>(text.size(), PrintTarget::kNoLimit + 1)));
  target.WriteChars(text);
  ApplySeparator(target, separator);
}

void PrintNumber(PrintTarget& target, std::int16_t value, Separator separator) {
  PrintNumberText(target, FormatNumber(value), separator);
}

void PrintNumber(PrintTarget& target, float value, Separator separator) {
  PrintNumberText(target, FormatNumber(value), separator);
}

void PrintTab(PrintTarget& target, int column) {
  int width = target.LineWidth();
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
