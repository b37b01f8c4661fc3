#pragma once

#include <bit>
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
  std::uint64_t event = 0;
  // Letters, digits, points and type marks, the bytes that continue a token;
  // never past the line's end.
  std::uint64_t word = 0;
  // Double quotes, and the line's end.
  std::uint64_t quote = 0;
  // Type marks and opening parentheses; never past the line's end. Where a
  // token ends, the parenthesis that it takes as its last byte; inside a
  // line number, the type mark that ends a reference.
  std::uint64_t mark = 0;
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

#if defined(BRAMBLER_LINE_MASKS_AVX2)
// The masks of the count * 64 bytes from text into kinds[0 .. count), and the
// bits of their control bytes (below 32) into controls, by which a reader
// finds each line's end: made ahead of the lines, so that a line's bytes are
// sorted once and its masks are those of the text from its place. Only on a
// processor with AVX2.
void ClassifyTextAvx2(const char* text, std::size_t count, LineMaskBlock* kinds,
                      std::uint64_t* controls);
#endif

// Marks in blocks made of a text the end of its line of this length that
// begins at place start: the end's place starts something, ends a string,
// continues no token and is no mark. Only that place changes, so the masks of the
// bytes after it stay theirs.
void MarkLineEnd(std::size_t start, std::size_t length, LineMaskBlock* blocks);
// The same for an end on a control byte, which is of no kind already: its
// word and mark bits are clear, so only the two that the end sets are set.
void MarkControlLineEnd(std::size_t start, std::size_t length, LineMaskBlock* blocks);

// The 64 bits from place shift (below 64) of low's and then high's.
inline std::uint64_t BitsFrom(std::uint64_t low, std::uint64_t high, unsigned shift) {
#if defined(__GNUC__) && defined(__x86_64__)
  // One double shift, which the compiler does not find by itself.
  asm("shrdq %%cl, %1, %0" : "+r"(low) : "r"(high), "c"(shift) : "cc");
  return low;
#else
  return low >> shift | (high << 1) << (63 - shift);
#endif
}

// The place of the lowest set bit of bits, which has one.
inline std::size_t LowestSet(std::uint64_t bits) {
#if defined(__GNUC__) && defined(__x86_64__)
  // Counted in the whole register: the compiler widens its int count again.
  // Without BMI1 the same bytes run as a bit scan, alike for bits not 0.
  std::uint64_t place;
  asm("tzcntq %1, %0" : "=r"(place) : "r"(bits) : "cc");
  return place;
#else
  return static_cast<std::size_t>(std::countr_zero(bits));
#endif
}

using LineClassifier = void (*)(std::string_view line, LineMaskBlock* blocks);
// The fastest of the above that this processor runs, asked once by the
// scanner, which then always calls it the same way.
LineClassifier ChooseLineClassifier();

}  // namespace brambler
