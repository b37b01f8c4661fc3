#pragma once

#include <string_view>

namespace brambler {

// The control bytes the system reads, prints and writes, by name; the screen
// acts on 7, 9, 10, 12, 13, 28 and 29 and shows every other byte as a glyph.
inline constexpr char kBell = 7;
inline constexpr char kTab = 9;
inline constexpr char kLineFeed = 10;
inline constexpr char kFormFeed = 12;
inline constexpr char kCarriageReturn = 13;
inline constexpr char kEndOfFileMark = 26;
inline constexpr char kCursorRight = 28;
inline constexpr char kCursorLeft = 29;
inline constexpr char kBlank = 32;

// One of them as a one-byte text, for a print statement.
constexpr std::string_view AsText(const char& byte) { return {&byte, 1}; }

}  // namespace brambler
