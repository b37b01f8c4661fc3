#include "report/text_forms.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/cp437.h"

namespace brambler {
namespace {

std::string HostText(std::string_view bytes) {
  std::string out;
  AppendHostText(out, bytes);
  return out;
}

std::string Glyph(unsigned char byte) {
  std::string out;
  AppendUtf8(out, Cp437Glyph(byte));
  return out;
}

// A path's bytes that are no UTF-8 sequence are read as the PC's symbols,
// one by one; those that are one stay as they are.
TEST(HostTextTest, KeepsUtf8AndShowsEveryOtherByteAsItsSymbol) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string shown;
  };
  const Case cases[] = {
      {"ascii", "GAME.BAS", "GAME.BAS"},
      {"two, three and four bytes", "\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80",
       "\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80"},
      {"a lone code page byte", "A\x82Z", "A" + Glyph(0x82) + "Z"},
      {"a sequence cut short at the end", "A\xc3", "A" + Glyph(0xc3)},
      {"a lead byte before ascii", "\xe2z", Glyph(0xe2) + "z"},
      {"overlong", "\xe0\x81\x81", Glyph(0xe0) + Glyph(0x81) + Glyph(0x81)},
      {"a surrogate", "\xed\xa0\x80", Glyph(0xed) + Glyph(0xa0) + Glyph(0x80)},
      {"beyond Unicode", "\xf4\x90\x80\x80", Glyph(0xf4) + Glyph(0x90) + Glyph(0x80) + Glyph(0x80)},
      {"a lead byte that leads nothing", "\xc0\x80", Glyph(0xc0) + Glyph(0x80)},
  };
  for (const Case& c : cases) EXPECT_EQ(HostText(c.bytes), c.shown) << c.name;
}

}  // namespace
}  // namespace brambler
