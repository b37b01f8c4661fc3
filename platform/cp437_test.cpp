#include "platform/cp437.h"

#include <gtest/gtest.h>

#include <string>

namespace brambler {
namespace {

std::string OneByOne(std::string_view glyphs) {
  std::string out;
  for (char glyph : glyphs) AppendUtf8(out, Cp437Glyph(static_cast<std::uint8_t>(glyph)));
  return out;
}

// Runs of printable ASCII, taken eight bytes at a time, with every byte value
// at every place of a run: each text comes out as its bytes one by one.
TEST(Cp437Test, TextsComeOutAsTheirBytesOneByOne) {
  for (int odd = 0; odd < 256; ++odd) {
    for (std::size_t at = 0; at < 20; ++at) {
      std::string text(20, 'a');
      for (std::size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>(' ' + (i * 7) % 95);
      text[at] = static_cast<char>(odd);
      std::string out;
      AppendGlyphsAsUtf8(out, text);
      ASSERT_EQ(out, OneByOne(text)) << "byte " << odd << " at " << at;
    }
  }
  EXPECT_EQ(OneByOne("~ \x7f"), "~ \u2302");
}

}  // namespace
}  // namespace brambler
