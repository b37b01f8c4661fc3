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

// What a UTF-8 lead byte begins: how many bytes follow it, the code point's
// bits it carries, and the smallest code point of that length (anything
// below is an overlong form). following is 0 for a byte that leads nothing.
struct Utf8Lead {
  int following;
  char32_t bits;
  char32_t smallest;
};
Utf8Lead Utf8LeadOf(std::uint8_t lead);

// Whether a sequence that began with lead and decoded to code_point is
// well formed: not overlong, within Unicode and no surrogate.
bool IsUtf8CodePoint(const Utf8Lead& lead, char32_t code_point);

// The bytes as the screen shows them, in UTF-8: printable ASCII as itself,
// every other byte as its symbol, so the result never holds a control byte.
void AppendGlyphsAsUtf8(std::string& out, std::string_view glyphs);

}  // namespace brambler
