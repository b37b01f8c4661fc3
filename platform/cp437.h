#pragma once

#include <cstdint>
#include <string>

namespace brambler {

// The PC's character symbols: code page 437, with its pictures for the
// control bytes, as Unicode code points.
char32_t Cp437Glyph(std::uint8_t code);

// The byte 128..255 whose symbol is this code point, or -1. Control bytes
// and ASCII are not looked up: they arrive as themselves.
int Cp437FromCodePoint(char32_t code_point);

void AppendUtf8(std::string& out, char32_t code_point);

}  // namespace brambler
