/*
 * Turns bytes of code page 437 into Unicode symbols and those into UTF-8, and finds the way back
 * for the upper half. A text goes through AppendGlyphsAsUtf8, which copies runs of printable ASCII
 * whole and sends each other byte through the tables and AppendUtf8. The word tests only speed up
 * finding those runs; a byte loop settles what they leave open. Utf8LeadOf and IsUtf8CodePoint
 * serve decoding: the first judges the lead byte, the second the finished code point.
 */
#include "platform/cp437.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace brambler {

namespace {

// Indexed by the byte itself; byte 0 has a plain space as its symbol.
constexpr std::array<char16_t, 32> kControlGlyphs = {
    u' ',      u'\u263A', u'\u263B', u'\u2665', u'\u2666', u'\u2663', u'\u2660', u'\u2022',
    u'\u25D8', u'\u25CB', u'\u25D9', u'\u2642', u'\u2640', u'\u266A', u'\u266B', u'\u263C',
    u'\u25BA', u'\u25C4', u'\u2195', u'\u203C', u'\u00B6', u'\u00A7', u'\u25AC', u'\u21A8',
    u'\u2191', u'\u2193', u'\u2192', u'\u2190', u'\u221F', u'\u2194', u'\u25B2', u'\u25BC',
};

constexpr char16_t kHouse = u'\u2302';

constexpr std::array<char16_t, 128> kHighGlyphs = {
    u'\u00C7', u'\u00FC', u'\u00E9', u'\u00E2', u'\u00E4', u'\u00E0', u'\u00E5', u'\u00E7',
    u'\u00EA', u'\u00EB', u'\u00E8', u'\u00EF', u'\u00EE', u'\u00EC', u'\u00C4', u'\u00C5',
    u'\u00C9', u'\u00E6', u'\u00C6', u'\u00F4', u'\u00F6', u'\u00F2', u'\u00FB', u'\u00F9',
    u'\u00FF', u'\u00D6', u'\u00DC', u'\u00A2', u'\u00A3', u'\u00A5', u'\u20A7', u'\u0192',
    u'\u00E1', u'\u00ED', u'\u00F3', u'\u00FA', u'\u00F1', u'\u00D1', u'\u00AA', u'\u00BA',
    u'\u00BF', u'\u2310', u'\u00AC', u'\u00BD', u'\u00BC', u'\u00A1', u'\u00AB', u'\u00BB',
    u'\u2591', u'\u2592', u'\u2593', u'\u2502', u'\u2524', u'\u2561', u'\u2562', u'\u2556',
    u'\u2555', u'\u2563', u'\u2551', u'\u2557', u'\u255D', u'\u255C', u'\u255B', u'\u2510',
    u'\u2514', u'\u2534', u'\u252C', u'\u251C', u'\u2500', u'\u253C', u'\u255E', u'\u255F',
    u'\u255A', u'\u2554', u'\u2569', u'\u2566', u'\u2560', u'\u2550', u'\u256C', u'\u2567',
    u'\u2568', u'\u2564', u'\u2565', u'\u2559', u'\u2558', u'\u2552', u'\u2553', u'\u256B',
    u'\u256A', u'\u2518', u'\u250C', u'\u2588', u'\u2584', u'\u258C', u'\u2590', u'\u2580',
    u'\u03B1', u'\u00DF', u'\u0393', u'\u03C0', u'\u03A3', u'\u03C3', u'\u00B5', u'\u03C4',
    u'\u03A6', u'\u0398', u'\u03A9', u'\u03B4', u'\u221E', u'\u03C6', u'\u03B5', u'\u2229',
    u'\u2261', u'\u00B1', u'\u2265', u'\u2264', u'\u2320', u'\u2321', u'\u00F7', u'\u2248',
    u'\u00B0', u'\u2219', u'\u00B7', u'\u221A', u'\u207F', u'\u00B2', u'\u25A0', u'\u00A0',
};

}  // namespace

char32_t Cp437Glyph(std::uint8_t code) {
  if (code < kControlGlyphs.size()) return kControlGlyphs[code];
  if (code == 127) return kHouse;
  if (code > 127) return kHighGlyphs[code - 128];
  return code;
}

int Cp437FromCodePoint(char32_t code_point) {
  // Only the upper half is searched: U+00E9 is entry 2 and gives 130, while U+2302 gives -1
  // although byte 127 shows it.
  for (std::size_t i = 0; i < kHighGlyphs.size(); ++i) {
    if (kHighGlyphs[i] == code_point) return static_cast<int>(i + 128);
  }
  return -1;
}

namespace {

// Whether the eight bytes at bytes are all their own glyphs (32 to 126). A
// byte outside that range sets its top bit in one of the three terms; a
// borrow or carry that crosses into the next byte comes only from such a byte.
bool PlainWord(const char* bytes) {
  std::uint64_t word;
  // Copied rather than read through a cast pointer, as the text may start at any address.
  std::memcpy(&word, bytes, sizeof word);
  constexpr std::uint64_t kTops = 0x8080808080808080ull;
  // A byte from 128 up has its top bit already, 0x1F less 0x20 wraps to 0xFF, and 0x7F plus 1 is
  // 0x80; the bounds 0x20 and 0x7E give at most 0x7F in each term and pass.
  return ((word | (word - 0x2020202020202020ull) | (word + 0x0101010101010101ull)) & kTops) == 0;
}

// How many bytes from the start are their own glyphs, eight at a time: all
// of them when the last eight, which may overlap the others, are too.
std::size_t PlainWords(std::string_view bytes) {
  constexpr std::size_t kWord = sizeof(std::uint64_t);
  std::size_t at = 0;
  while (at + kWord <= bytes.size() && PlainWord(bytes.data() + at)) at += kWord;
  // Every whole word passed and a tail is left: the last eight cover it.
  if (at < bytes.size() && at + kWord > bytes.size() && at >= kWord &&
      PlainWord(bytes.data() + bytes.size() - kWord)) {
    // With 20 bytes, at stops at 16 and the word over bytes 12 to 19 covers the tail; at >= kWord
    // keeps that word from starting before the text.
    return bytes.size();
  }
  return at;
}

}  // namespace

void AppendGlyphsAsUtf8(std::string& out, std::string_view glyphs) {
  while (!glyphs.empty()) {
    // This may fall short of the run's end: a text under eight bytes gives 0, and the byte loop
    // goes on from there. Bytes from 128 up fail its test whether char is signed or not.
    std::size_t plain = PlainWords(glyphs);
    while (plain < glyphs.size() && glyphs[plain] >= 32 && glyphs[plain] < 127) ++plain;
    out.append(glyphs.substr(0, plain));
    if (plain == glyphs.size()) return;
    AppendUtf8(out, Cp437Glyph(static_cast<std::uint8_t>(glyphs[plain])));
    glyphs.remove_prefix(plain + 1);
  }
}

Utf8Lead Utf8LeadOf(std::uint8_t lead) {
  // 0xC0 and 0xC1 are left out, as they could only begin overlong forms of ASCII.
  if (lead >= 0xC2 && lead <= 0xDF) return {1, 0x1F, 0x80};
  if (lead >= 0xE0 && lead <= 0xEF) return {2, 0x0F, 0x800};
  // 0xF4 can still lead past 0x10FFFF, which IsUtf8CodePoint refuses.
  if (lead >= 0xF0 && lead <= 0xF4) return {3, 0x07, 0x10000};
  return {0, 0, 0};
}

bool IsUtf8CodePoint(const Utf8Lead& lead, char32_t code_point) {
  const bool surrogate = code_point >= 0xD800 && code_point <= 0xDFFF;
  return code_point >= lead.smallest && code_point <= 0x10FFFF && !surrogate;
}

void AppendUtf8(std::string& out, char32_t code_point) {
  auto put = [&out](unsigned value) { out.push_back(static_cast<char>(value)); };
  if (code_point < 0x80) {
    put(code_point);
  } else if (code_point < 0x800) {
    put(0xC0 | (code_point >> 6));
    put(0x80 | (code_point & 0x3F));
  } else if (code_point < 0x10000) {
    // U+2302 becomes E2 8C 82: its top 4 bits, then 6 and 6.
    put(0xE0 | (code_point >> 12));
    put(0x80 | ((code_point >> 6) & 0x3F));
    put(0x80 | (code_point & 0x3F));
  } else {
    put(0xF0 | (code_point >> 18));
    put(0x80 | ((code_point >> 12) & 0x3F));
    put(0x80 | ((code_point >> 6) & 0x3F));
    put(0x80 | (code_point & 0x3F));
  }
}

}  // namespace brambler
