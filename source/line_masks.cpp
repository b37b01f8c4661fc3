#include "source/line_masks.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstring>

#include "source/char_class.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(BRAMBLER_LINE_MASKS_AVX2)
#include <immintrin.h>
#endif

namespace brambler {
namespace {

enum Kind : std::uint8_t { kEvent = 1, kWord = 2, kQuote = 4, kMark = 8 };

constexpr std::array<std::uint8_t, 256> MakeKinds() {
  std::array<std::uint8_t, 256> kinds{};
  for (int c = 0; c < 256; ++c) {
    const CharClass char_class = kCharClasses[c];
    std::uint8_t kind = 0;
    if (char_class == CharClass::kLetter || char_class == CharClass::kDoubleQuote ||
        char_class == CharClass::kApostrophe || char_class == CharClass::kAmpersand) {
      kind |= kEvent;
    }
    if (LengthensToken(char_class) || char_class == CharClass::kTypeMark) kind |= kWord;
    if (char_class == CharClass::kDoubleQuote) kind |= kQuote;
    if (char_class == CharClass::kTypeMark || char_class == CharClass::kOpeningParenthesis) {
      kind |= kMark;
    }
    kinds[c] = kind;
  }
  return kinds;
}

constexpr std::array<std::uint8_t, 256> kKinds = MakeKinds();

void ClearBlocks(std::size_t length, LineMaskBlock* blocks) {
  for (std::size_t block = 0; block < LineMaskBlocks(length); ++block) blocks[block] = {};
}

void MarkEnd(std::size_t length, LineMaskBlock* blocks) {
  const std::uint64_t end = std::uint64_t{1} << (length % 64);
  blocks[length / 64].event |= end;
  blocks[length / 64].quote |= end;
}

// The bytes [from, to) of the line, whose blocks are clear.
void AddBytes(std::string_view line, std::size_t from, std::size_t to, LineMaskBlock* blocks) {
  for (std::size_t at = from; at < to; ++at) {
    const std::uint8_t kind = kKinds[static_cast<unsigned char>(line[at])];
    LineMaskBlock& block = blocks[at / 64];
    const unsigned place = at % 64;
    block.event |= std::uint64_t{(kind & kEvent) != 0} << place;
    block.word |= std::uint64_t{(kind & kWord) != 0} << place;
    block.quote |= std::uint64_t{(kind & kQuote) != 0} << place;
    block.mark |= std::uint64_t{(kind & kMark) != 0} << place;
  }
}

#if defined(__SSE2__)
struct ChunkBits {
  unsigned event;
  unsigned word;
  unsigned quote;
  unsigned mark;
};

// Whether each byte lies in [low, low + count): moved so the range starts at
// the lowest signed byte, then one signed compare.
inline __m128i InRange(__m128i bytes, char low, int count) {
  const __m128i moved = _mm_add_epi8(bytes, _mm_set1_epi8(static_cast<char>(0x80 - low)));
  return _mm_cmplt_epi8(moved, _mm_set1_epi8(static_cast<char>(-128 + count)));
}

inline ChunkBits ClassifyBytes16(__m128i bytes) {
  const __m128i letter = InRange(bytes, 'A', 26);
  const __m128i quote = _mm_cmpeq_epi8(bytes, _mm_set1_epi8('"'));
  // The type marks ! # $ % lie around the double quote.
  const __m128i type_mark = _mm_andnot_si128(quote, InRange(bytes, '!', 5));
  const __m128i digit_or_point =
      _mm_or_si128(InRange(bytes, '0', 10), _mm_cmpeq_epi8(bytes, _mm_set1_epi8('.')));
  const __m128i word = _mm_or_si128(_mm_or_si128(letter, digit_or_point), type_mark);
  // & and ' are neighbours: one range.
  const __m128i event = _mm_or_si128(_mm_or_si128(letter, quote), InRange(bytes, '&', 2));
  const __m128i mark = _mm_or_si128(type_mark, _mm_cmpeq_epi8(bytes, _mm_set1_epi8('(')));
  return {static_cast<unsigned>(_mm_movemask_epi8(event)),
          static_cast<unsigned>(_mm_movemask_epi8(word)),
          static_cast<unsigned>(_mm_movemask_epi8(quote)),
          static_cast<unsigned>(_mm_movemask_epi8(mark))};
}

inline ChunkBits ClassifyChunk(const char* at) {
  return ClassifyBytes16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at)));
}

// A line's chunks gathered into their blocks' masks in registers, each
// block stored once.
class BlockBuilder {
 public:
  explicit BlockBuilder(LineMaskBlock* blocks) : blocks_(blocks) {}
  // Chunks come in order, 16 places apart from place 0.
  void Add(ChunkBits bits) {
    if (place_ == 64) Store();
    event_ |= std::uint64_t{bits.event} << place_;
    word_ |= std::uint64_t{bits.word} << place_;
    quote_ |= std::uint64_t{bits.quote} << place_;
    mark_ |= std::uint64_t{bits.mark} << place_;
    place_ += 16;
  }
  // The end's bit, in the block under way or, after a block's last full
  // chunk, the next; then that block is stored.
  void End(std::size_t length) {
    if (length % 64 == 0 && place_ == 64) Store();
    const std::uint64_t end = std::uint64_t{1} << (length % 64);
    event_ |= end;
    quote_ |= end;
    Store();
  }

 private:
  void Store() {
    *blocks_++ = {event_, word_, quote_, mark_};
    event_ = word_ = quote_ = mark_ = 0;
    place_ = 0;
  }
  LineMaskBlock* blocks_;
  std::uint64_t event_ = 0;
  std::uint64_t word_ = 0;
  std::uint64_t quote_ = 0;
  std::uint64_t mark_ = 0;
  unsigned place_ = 0;
};

// A line of 8 to 15 bytes as one chunk in registers, zeros after its end
// (a zero byte is of no kind): two loads inside the line.
inline ChunkBits ClassifyShortLine(std::string_view line) {
  std::uint64_t low;
  std::uint64_t high;
  std::memcpy(&low, line.data(), sizeof low);
  std::memcpy(&high, line.data() + line.size() - sizeof high, sizeof high);
  // The bytes past the first eight are the last of high: shifted down in
  // two steps, as a shift by 64 is undefined.
  high = (high >> (8 * (15 - line.size()))) >> 8;
  const __m128i bytes = _mm_set_epi64x(static_cast<long long>(high), static_cast<long long>(low));
  return ClassifyBytes16(bytes);
}
#endif

#if defined(BRAMBLER_LINE_MASKS_AVX2)
#define BRAMBLER_AVX2_INLINE [[gnu::always_inline, gnu::target("avx2")]] inline

struct Bits32 {
  std::uint32_t event;
  std::uint32_t word;
  std::uint32_t quote;
  std::uint32_t mark;
};

// A byte's kinds are the bits its high and its low half both give, one bit
// for each run of bytes that shares a high half, so a byte has one bit at
// most: bit 7 the double quote, bit 6 & and ', bits 5 and 4 the letters
// A..O and P..Z, bit 3 the type marks and the point, bit 2 the digits, bit
// 0 the control bytes (below 32), which end a reader's plain run, and bit 1
// besides for the type marks and the opening parenthesis. The
// bytes that start something are those of bits 4 to 7, those that continue
// a token those of bits 2 to 5; a byte of 0x80 and above gives 0 from the
// low table, as the look-up clears where the index has its high bit. Each
// table is given twice, once for each half of a vector: one load.
alignas(32) constexpr std::uint8_t kLowNibbleKinds[32] = {
    0x15, 0x3F, 0xB5, 0x3F, 0x3F, 0x3F, 0x75, 0x75, 0x37, 0x35, 0x31, 0x21, 0x21, 0x21, 0x29, 0x21,
    0x15, 0x3F, 0xB5, 0x3F, 0x3F, 0x3F, 0x75, 0x75, 0x37, 0x35, 0x31, 0x21, 0x21, 0x21, 0x29, 0x21};
alignas(32) constexpr std::uint8_t kHighNibbleKinds[32] = {
    0x01, 0x01, 0xCA, 0x04, 0x20, 0x10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0x01, 0x01, 0xCA, 0x04, 0x20, 0x10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

BRAMBLER_AVX2_INLINE __m256i NibbleTable(const std::uint8_t (&table)[32]) {
  return _mm256_load_si256(reinterpret_cast<const __m256i*>(table));
}

BRAMBLER_AVX2_INLINE __m256i Kinds32(__m256i bytes) {
  const __m256i high = _mm256_and_si256(_mm256_srli_epi16(bytes, 4), _mm256_set1_epi8(0x0F));
  return _mm256_and_si256(_mm256_shuffle_epi8(NibbleTable(kLowNibbleKinds), bytes),
                          _mm256_shuffle_epi8(NibbleTable(kHighNibbleKinds), high));
}

BRAMBLER_AVX2_INLINE Bits32 KindBits32(__m256i kinds) {
  // A saturating add of 0x70 carries any of bits 4 to 7 into the top one;
  // the word's bits are first moved up by two, the bits that come in from
  // the byte below being of the two lowest, which carry nothing. The mark's
  // bit is moved to the top by a 16-bit shift, as the control bytes' below.
  const __m256i any_high = _mm256_set1_epi8(0x70);
  const __m256i event = _mm256_adds_epu8(kinds, any_high);
  const __m256i word = _mm256_adds_epu8(_mm256_slli_epi16(kinds, 2), any_high);
  return {static_cast<std::uint32_t>(_mm256_movemask_epi8(event)),
          static_cast<std::uint32_t>(_mm256_movemask_epi8(word)),
          static_cast<std::uint32_t>(_mm256_movemask_epi8(kinds)),
          static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_slli_epi16(kinds, 6)))};
}

BRAMBLER_AVX2_INLINE Bits32 ClassifyBytes32(__m256i bytes) { return KindBits32(Kinds32(bytes)); }

// The control bytes' bit moved to the top of each byte by a 16-bit shift:
// the bits that come in from the byte below are not looked at.
BRAMBLER_AVX2_INLINE std::uint32_t ControlBits32(__m256i kinds) {
  return static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_slli_epi16(kinds, 7)));
}

BRAMBLER_AVX2_INLINE Bits32 ClassifyAvx2Chunk(const char* at) {
  return ClassifyBytes32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(at)));
}

// Two halves of a vector taken from the line's start and drawn back to its
// end, length bytes in all: the second half's bits moved to their places,
// where those it shares with the first agree with them.
BRAMBLER_AVX2_INLINE LineMaskBlock JoinHalves(Bits32 bits, unsigned half, std::size_t length) {
  const std::uint32_t low = (1u << half) - 1;
  const unsigned shift = static_cast<unsigned>(length) - half;
  return {(bits.event & low) | std::uint64_t{bits.event >> half} << shift,
          (bits.word & low) | std::uint64_t{bits.word >> half} << shift,
          (bits.quote & low) | std::uint64_t{bits.quote >> half} << shift,
          (bits.mark & low) | std::uint64_t{bits.mark >> half} << shift};
}
#endif

}  // namespace

void ClassifyLineBytes(std::string_view line, LineMaskBlock* blocks) {
  ClearBlocks(line.size(), blocks);
  AddBytes(line, 0, line.size(), blocks);
  MarkEnd(line.size(), blocks);
}

void ClassifyLine(std::string_view line, LineMaskBlock* blocks) {
#if defined(__SSE2__)
  constexpr std::size_t kChunk = 16;
  const std::size_t length = line.size();
  BlockBuilder builder(blocks);
  if (length < kChunk) {
    // Fewer than eight bytes give no load inside the line: rare, a byte a step.
    if (length < sizeof(std::uint64_t)) {
      ClassifyLineBytes(line, blocks);
      return;
    }
    builder.Add(ClassifyShortLine(line));
    builder.End(length);
    return;
  }
  std::size_t at = 0;
  for (; at + kChunk <= length; at += kChunk) builder.Add(ClassifyChunk(line.data() + at));
  if (at < length) {
    // The line's last 16 bytes, those already placed shifted out.
    const ChunkBits bits = ClassifyChunk(line.data() + length - kChunk);
    const unsigned placed = static_cast<unsigned>(kChunk - (length - at));
    builder.Add(
        {bits.event >> placed, bits.word >> placed, bits.quote >> placed, bits.mark >> placed});
  }
  builder.End(length);
#else
  ClassifyLineBytes(line, blocks);
#endif
}

#if defined(BRAMBLER_LINE_MASKS_AVX2)
[[gnu::target("avx2")]] void ClassifyLineAvx2(std::string_view line, LineMaskBlock* blocks) {
  constexpr std::size_t kChunk = 32;
  const char* const text = line.data();
  const std::size_t length = line.size();
  LineMaskBlock block;
  std::size_t rest = length;
  if (length >= kChunk) {
    std::size_t at = 0;
    for (; at + 2 * kChunk <= length; at += 2 * kChunk) {
      const Bits32 low = ClassifyAvx2Chunk(text + at);
      const Bits32 high = ClassifyAvx2Chunk(text + at + kChunk);
      *blocks++ = {
          low.event | std::uint64_t{high.event} << 32, low.word | std::uint64_t{high.word} << 32,
          low.quote | std::uint64_t{high.quote} << 32, low.mark | std::uint64_t{high.mark} << 32};
    }
    rest = length - at;
    // The block's last chunk drawn back to the line's end.
    const Bits32 last = ClassifyAvx2Chunk(text + length - kChunk);
    if (rest >= kChunk) {
      const Bits32 first = ClassifyAvx2Chunk(text + at);
      const unsigned shift = static_cast<unsigned>(rest - kChunk);
      block = {first.event | std::uint64_t{last.event} << shift,
               first.word | std::uint64_t{last.word} << shift,
               first.quote | std::uint64_t{last.quote} << shift,
               first.mark | std::uint64_t{last.mark} << shift};
    } else {
      // Those already placed shifted out; none when the line ends a block.
      const unsigned placed = static_cast<unsigned>(kChunk - rest);
      block = {std::uint64_t{last.event} >> placed, std::uint64_t{last.word} >> placed,
               std::uint64_t{last.quote} >> placed, std::uint64_t{last.mark} >> placed};
    }
  } else if (length >= 16) {
    const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text));
    const __m128i last = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + length - 16));
    block = JoinHalves(ClassifyBytes32(_mm256_set_m128i(last, first)), 16, length);
  } else if (length >= 8) {
    std::uint64_t first;
    std::uint64_t last;
    std::memcpy(&first, text, sizeof first);
    std::memcpy(&last, text + length - sizeof last, sizeof last);
    const __m128i both =
        _mm_set_epi64x(static_cast<long long>(last), static_cast<long long>(first));
    block = JoinHalves(ClassifyBytes32(_mm256_zextsi128_si256(both)), 8, length);
  } else {
    // Fewer than eight bytes give no load inside the line: rare, a byte a step.
    ClassifyLineBytes(line, blocks);
    return;
  }
  const std::uint64_t end = std::uint64_t{1} << rest;
  block.event |= end;
  block.quote |= end;
  *blocks = block;
}
#endif

#if defined(BRAMBLER_LINE_MASKS_AVX2)
namespace {

static_assert(std::endian::native == std::endian::little, "a mask's low half comes first");

// Each half stored as it comes: joined in registers, the halves were moved
// through vectors by the compiler.
void StoreHalf(std::uint32_t bits, std::size_t half, std::uint64_t& mask) {
  std::memcpy(reinterpret_cast<char*>(&mask) + half, &bits, sizeof bits);
}

void StoreHalves(Bits32 bits, std::uint32_t control, std::size_t half, LineMaskBlock& kinds,
                 std::uint64_t& controls) {
  StoreHalf(bits.event, half, kinds.event);
  StoreHalf(bits.word, half, kinds.word);
  StoreHalf(bits.quote, half, kinds.quote);
  StoreHalf(bits.mark, half, kinds.mark);
  StoreHalf(control, half, controls);
}

BRAMBLER_AVX2_INLINE void ClassifyTextBlock(const char* text, LineMaskBlock& kinds,
                                            std::uint64_t& controls) {
  const __m256i low = Kinds32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(text)));
  const __m256i high = Kinds32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(text + 32)));
  StoreHalves(KindBits32(low), ControlBits32(low), 0, kinds, controls);
  StoreHalves(KindBits32(high), ControlBits32(high), 4, kinds, controls);
}

}  // namespace

[[gnu::target("avx2")]] void ClassifyTextAvx2(const char* text, std::size_t count,
                                              LineMaskBlock* kinds, std::uint64_t* controls) {
  // Four blocks a step: the loop's own steps are paid a quarter as often.
  std::size_t block = 0;
  for (; block + 4 <= count; block += 4) {
    for (std::size_t each = block; each < block + 4; ++each)
      ClassifyTextBlock(text + 64 * each, kinds[each], controls[each]);
  }
  for (; block < count; ++block)
    ClassifyTextBlock(text + 64 * block, kinds[block], controls[block]);
}
#endif

void MarkLineEnd(std::size_t start, std::size_t length, LineMaskBlock* blocks) {
  const std::size_t end_place = start + length;
  LineMaskBlock& block = blocks[end_place / 64];
  const std::uint64_t end = std::uint64_t{1} << (end_place % 64);
  block.event |= end;
  block.word &= ~end;
  block.quote |= end;
  block.mark &= ~end;
}

void MarkControlLineEnd(std::size_t start, std::size_t length, LineMaskBlock* blocks) {
  const std::size_t end_place = start + length;
  const std::uint64_t end = std::uint64_t{1} << (end_place % 64);
  // Each mask addressed by the blocks and its byte offset, which the
  // compiler folds into the or, not by the block's address made first.
  char* const block = reinterpret_cast<char*>(blocks) + end_place / 64 * sizeof(LineMaskBlock);
  for (const std::size_t field : {offsetof(LineMaskBlock, event), offsetof(LineMaskBlock, quote)}) {
    std::uint64_t bits;
    std::memcpy(&bits, block + field, sizeof bits);
    bits |= end;
    std::memcpy(block + field, &bits, sizeof bits);
  }
}

LineClassifier ChooseLineClassifier() {
#if defined(BRAMBLER_LINE_MASKS_AVX2)
  if (__builtin_cpu_supports("avx2")) return ClassifyLineAvx2;
#endif
  return ClassifyLine;
}

}  // namespace brambler
