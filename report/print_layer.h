#pragma once

#include <cstdint>
#include <string_view>

#include "report/print_target.h"

namespace brambler {

enum class Separator { Semicolon, Comma, EndOfStatement };

// The blanks a comma writes at the column of a line of the width, or
// kCommaEndsTheLine where it starts the next line instead.
inline constexpr int kCommaEndsTheLine = -1;
int CommaBlanks(int column, int width);

void FitRule(PrintTarget& target, int length);
void PrintText(PrintTarget& target, std::string_view text, Separator separator);
void PrintNumber(PrintTarget& target, std::int16_t value, Separator separator);
void PrintNumber(PrintTarget& target, float value, Separator separator);
// A page number or a count as an integer. Beyond 16 bits the same number text
// is kept, so that the true value is printed rather than a wrapped one.
void PrintCount(PrintTarget& target, std::int64_t count, Separator separator);
void PrintTab(PrintTarget& target, int column);
void NewLine(PrintTarget& target);
void ApplySeparator(PrintTarget& target, Separator separator);

}  // namespace brambler
