#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace brambler {

// The bytes of 64 of a line's places sorted into the kinds the line scanner
// acts on, one bit a place (the lowest for the first): the scanner finds its
// next step by a count of zeros instead of a test of each byte.
struct LineMaskBlock {
  // Letters, double quotes, apostrophes and ampersands, the bytes that start
  // something; and the line's end.
  std::uint64_t event;
  // Letters, digits, points and type marks, the bytes that continue a token;
  // never past the line's end.
  std::uint64_t word;
  // Double quotes, and the line's end.
  std::uint64_t quote;
};

// The blocks a line of this length fills: its end has a place too.
constexpr std::size_t LineMaskBlocks(std::size_t length) { return length / 64 + 1; }

// Fills blocks[0 .. LineMaskBlocks(line.size())), 16 bytes a step where the
// build's target allows.
void ClassifyLine(std::string_view line, LineMaskBlock* blocks);
// The same, a byte a step, on any processor.
void ClassifyLineBytes(std::string_view line, LineMaskBlock* blocks);

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#define BRAMBLER_LINE_MASKS_AVX2 1
// The same, 32 bytes a step; only on a processor with AVX2.
void ClassifyLineAvx2(std::string_view line, LineMaskBlock* blocks);
#endif

using LineClassifier = void (*)(std::string_view line, LineMaskBlock* blocks);
// The fastest of the above that this processor runs, asked once by the
// scanner, which then always calls it the same way.
LineClassifier ChooseLineClassifier();

}  // namespace brambler
