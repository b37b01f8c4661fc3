#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace brambler {

// The PC's character symbols: code page 437, with its pictures for the
// control bytes, as Unicode code points.
char32_t Cp437Glyph(std::uint8_t code);

// The byte 128..255 whose symbol is this code point, or -1. Control bytes
// and ASCII are not looked up: they arrive as themselves.
int Cp437FromCodePoint(char32_t code_point);

void AppendUtf8(std::string& out, char32_t code_point);

// The bytes as the screen shows them, in UTF-8: printable ASCII as itself,
// every other byte as its symbol, so the result never holds a control byte.
void AppendGlyphsAsUtf8(std::string& out, std::string_view glyphs);

}  // namespace brambler
