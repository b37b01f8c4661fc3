#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "report/print_target.h"

namespace brambler {

enum class Separator { Semicolon, Comma, EndOfStatement };

// The number text without the blank that PrintNumber adds behind it.
std::string FormatNumber(std::int16_t value);
std::string FormatNumber(float value);
// Room for any text of FormatNumber.
inline constexpr std::size_t kNumberTextRoom = 16;
// The same text written into text, which holds kNumberTextRoom bytes; gives its length.
std::size_t FormatNumber(float value, char* text);

void FitRule(PrintTarget& target, int length);
void PrintText(PrintTarget& target, std::string_view text, Separator separator);
void PrintNumber(PrintTarget& target, std::int16_t value, Separator separator);
void PrintNumber(PrintTarget& target, float value, Separator separator);
void PrintTab(PrintTarget& target, int column);
void NewLine(PrintTarget& target);
void ApplySeparator(PrintTarget& target, Separator separator);

}  // namespace brambler
