#include "source/line_masks.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "source/char_class.h"

namespace brambler {
namespace {

// The masks worked out a place at a time from the character classes.
std::vector<LineMaskBlock> ExpectedMasks(const std::string& line) {
  std::vector<LineMaskBlock> blocks(LineMaskBlocks(line.size()));
  for (std::size_t at = 0; at <= line.size(); ++at) {
    LineMaskBlock& block = blocks[at / 64];
    const std::uint64_t bit = std::uint64_t{1} << (at % 64);
    if (at == line.size()) {
      block.event |= bit;
      block.quote |= bit;
      break;
    }
    const CharClass c = ClassOf(line[at]);
    if (c == CharClass::kLetter || c == CharClass::kDoubleQuote || c == CharClass::kApostrophe ||
        c == CharClass::kAmpersand) {
      block.event |= bit;
    }
    if (LengthensToken(c) || c == CharClass::kTypeMark) block.word |= bit;
    if (c == CharClass::kDoubleQuote) block.quote |= bit;
    if (c == CharClass::kTypeMark || c == CharClass::kOpeningParenthesis) block.mark |= bit;
  }
  return blocks;
}

// Every way of classifying that this processor runs.
std::vector<LineClassifier> Classifiers() {
  std::vector<LineClassifier> classifiers = {ClassifyLine, ClassifyLineBytes};
#if defined(BRAMBLER_LINE_MASKS_AVX2)
  if (__builtin_cpu_supports("avx2")) classifiers.push_back(ClassifyLineAvx2);
#endif
  return classifiers;
}

void ExpectMasks(const std::string& line) {
  const std::vector<LineMaskBlock> expected = ExpectedMasks(line);
  for (LineClassifier classify : Classifiers()) {
    // Blocks past those of the line are left as they were.
    std::vector<LineMaskBlock> blocks(expected.size() + 1, {~0ull, ~0ull, ~0ull});
    classify(line, blocks.data());
    for (std::size_t b = 0; b < expected.size(); ++b) {
      ASSERT_EQ(blocks[b].event, expected[b].event) << "block " << b << " of \"" << line << '"';
      ASSERT_EQ(blocks[b].word, expected[b].word) << "block " << b << " of \"" << line << '"';
      ASSERT_EQ(blocks[b].quote, expected[b].quote) << "block " << b << " of \"" << line << '"';
      ASSERT_EQ(blocks[b].mark, expected[b].mark) << "block " << b << " of \"" << line << '"';
    }
    ASSERT_EQ(blocks.back().event, ~0ull) << '"' << line << '"';
  }
}

TEST(LineMasksTest, EveryByteValueAtEveryPlaceOfAChunk) {
  // Each byte lands in the first, the middle and the last chunk of a line
  // (16 or 32 bytes) and on each side of a chunk's and a block's end.
  for (int c = 0; c < 256; ++c) {
    for (std::size_t place : {0, 7, 8, 15, 16, 31, 32, 63, 64, 65, 95, 96, 200}) {
      std::string line(place + 1 + (c % 17), 'x');
      line[place] = static_cast<char>(c);
      ExpectMasks(line);
    }
  }
}

TEST(LineMasksTest, LinesOfEveryLengthFromRandomBytes) {
  // Bytes drawn mostly from those the kinds test, near their edges.
  const std::string alphabet = "@AZ[/09.:-!\"#$%&'( ,`az\x7f\x80\xff\x01";
  std::mt19937 random(11);
  for (std::size_t length = 0; length <= 300; ++length) {
    for (int round = 0; round < 20; ++round) {
      std::string line(length, ' ');
      for (char& c : line) {
        c = random() % 8 == 0 ? static_cast<char>(random()) : alphabet[random() % alphabet.size()];
      }
      ExpectMasks(line);
    }
  }
}

#if defined(BRAMBLER_LINE_MASKS_AVX2)
// A reader's stretch: every place's kinds as a line's, and the control bytes.
TEST(LineMasksTest, TextMasksAreThoseOfItsBytes) {
  if (!__builtin_cpu_supports("avx2")) GTEST_SKIP() << "no AVX2";
  const std::string alphabet = "@AZ[/09.:-!\"#$%&'( ,`az\x7f\x80\xff\x01\r\n\x1f";
  std::mt19937 random(13);
  std::string text(64 * 9, ' ');
  for (char& c : text) {
    c = random() % 8 == 0 ? static_cast<char>(random()) : alphabet[random() % alphabet.size()];
  }
  const std::vector<LineMaskBlock> expected = ExpectedMasks(text);
  std::vector<LineMaskBlock> kinds(9);
  std::vector<std::uint64_t> controls(9);
  ClassifyTextAvx2(text.data(), 9, kinds.data(), controls.data());
  for (std::size_t b = 0; b < 9; ++b) {
    EXPECT_EQ(kinds[b].event, expected[b].event) << "block " << b;
    EXPECT_EQ(kinds[b].word, expected[b].word) << "block " << b;
    EXPECT_EQ(kinds[b].quote, expected[b].quote) << "block " << b;
    EXPECT_EQ(kinds[b].mark, expected[b].mark) << "block " << b;
    std::uint64_t control = 0;
    for (std::size_t at = 0; at < 64; ++at) {
      control |= std::uint64_t{static_cast<unsigned char>(text[b * 64 + at]) < 32} << at;
    }
    EXPECT_EQ(controls[b], control) << "block " << b;
  }
}
#endif

}  // namespace
}  // namespace brambler
