#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace brambler {

// The number text without the blank that PrintNumber adds behind it.
std::string FormatNumber(std::int16_t value);
std::string FormatNumber(float value);
// Room for any text of FormatNumber.
inline constexpr std::size_t kNumberTextRoom = 16;
// The same text written into text, which holds kNumberTextRoom bytes; gives its length.
std::size_t FormatNumber(float value, char* text);

}  // namespace brambler
