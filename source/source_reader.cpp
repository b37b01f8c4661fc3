#include "source/source_reader.h"

#include <algorithm>
#include <bit>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "platform/control_bytes.h"
#include "platform/error_locations.h"
#include "platform/run_error.h"

namespace brambler {
namespace {

constexpr std::size_t kBlockSize = 64 * 1024;
constexpr std::size_t kRecordSize = 128;

// The bytes that end a run of plain line characters.
constexpr std::array<bool, 256> kEndsPlainRun = [] {
  std::array<bool, 256> ends{};
  for (int byte : {char{0}, kLineFeed, kCarriageReturn, kEndOfFileMark}) ends[byte] = true;
  return ends;
}();

// Every byte that ends a plain run is a control byte, below 32: control bytes
// are found many at once, and the rare others (a tab) are stepped over.
constexpr unsigned char kLastControl = 31;
// A CR and its LF as two bytes read at once, the first the lowest.
constexpr std::uint16_t kCarriageReturnLineFeed = kCarriageReturn | kLineFeed << 8;
static_assert(std::endian::native == std::endian::little);

#ifdef __SSE2__
constexpr std::size_t kPrintingTest = 64;

// Bit i set where byte i of the sixteen from bytes is a control byte: the
// only bytes that taking 31 away, stopping at zero, brings to zero.
std::uint64_t ControlBits(const std::uint8_t* bytes) {
  const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
  const __m128i above = _mm_subs_epu8(block, _mm_set1_epi8(static_cast<char>(kLastControl)));
  return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(above, _mm_setzero_si128())));
}

// How many of the 64 bytes from bytes come before the first control byte,
// or 63 where none does: the byte there, tested as a line's end, is stepped
// over as a tab is, with no test here for a mask of none. Most lines end
// within them, so the test is seldom repeated for a line.
std::size_t PrintingBytes(const std::uint8_t* bytes) {
  const std::uint64_t mask = ControlBits(bytes) | ControlBits(bytes + 16) << 16 |
                             ControlBits(bytes + 32) << 32 | ControlBits(bytes + 48) << 48;
  return static_cast<unsigned>(std::countr_zero(mask | std::uint64_t{1} << 63));
}
#else
constexpr std::size_t kPrintingTest = 8;
constexpr std::uint64_t kOnes = 0x0101010101010101ull;
constexpr std::uint64_t kHighBits = 0x8080808080808080ull;
static_assert(std::endian::native == std::endian::little, "the first byte is the lowest");

// How many of the eight bytes from bytes come before the first control byte:
// the lowest byte marked is always one below 32, those above it need not be.
std::size_t PrintingBytes(const std::uint8_t* bytes) {
  std::uint64_t word;
  std::memcpy(&word, bytes, sizeof word);
  const std::uint64_t controls = (word - (kLastControl + 1) * kOnes) & ~word & kHighBits;
  if (controls == 0) return kPrintingTest;
  return static_cast<std::size_t>(std::countr_zero(controls)) / 8;
}
#endif

#if defined(BRAMBLER_LINE_MASKS_AVX2)
constexpr std::size_t kClassifyTest = 64;
#else
constexpr std::size_t kClassifyTest = 0;
#endif
constexpr std::size_t kClassifyStretch = 4096;
// How far past a line's start its masks are read: its longest reach and
// the block after, for the shift that takes them.
constexpr std::size_t kClassifiedReach = SourceReader::kLineLimit + 1 + 2 * 64;
// How far past a line's start the text must be sorted: to the last place
// its end may lie at. The masks read past that place are the room's, never
// looked at; sorting no further means fewer blocks sorted twice where a new
// stretch begins.
constexpr std::size_t kSortedReach = SourceReader::kLineLimit;
constexpr std::size_t kAllClassified = static_cast<std::size_t>(-1);

}  // namespace

// The block has room for one test of many bytes past its end, so that no
// test needs a bounds check; a line's tokens are read within it too.
static_assert(kPrintingTest >= kLineRoomPast);
// A block is read behind the start of a line that would run past the last
// one, so that the line stands plain in it.
SourceReader::SourceReader(InputFile& file)
    : file_(file), storage_(64 + kLineLimit + kBlockSize + std::max(kPrintingTest, kClassifyTest)) {
  block_ = storage_.data() + (-reinterpret_cast<std::uintptr_t>(storage_.data())) % 64;
  next_ = held_ = sorted_reach_until_ = plain_reach_until_ = masks_from_ = block_;
#if defined(BRAMBLER_LINE_MASKS_AVX2)
  can_classify_ = __builtin_cpu_supports("avx2");
#endif
  ReadBlock();
}

void SourceReader::MakeLineMasks(bool wanted) {
  classifies_ = wanted && can_classify_;
  last_line_masks_ = nullptr;
  sorted_reach_until_ = plain_reach_until_ = block_;
  // Room for a stretch and the blocks a line's masks are taken from past it.
  if (classifies_) {
    text_masks_.resize((kClassifyStretch + kClassifiedReach) / 64 + 1);
    text_controls_.resize(text_masks_.size());
  }
}

void SourceReader::ReadBlock(std::size_t kept) {
  std::memmove(block_, held_ - kept, kept);
  next_ = block_;
  held_ = block_ + kept;
  classified_ = 0;
  sorted_reach_until_ = plain_reach_until_ = block_;
  if (file_ended_) {
    data_ended_ = kept == 0;
    return;
  }
  const long result = file_.Read(block_ + kept, kBlockSize);
  if (result < 0) throw RunError(static_cast<int>(-result), locations::kSourceReadFailed);
  if (result > 0) {
    held_ += static_cast<std::size_t>(result);
    file_bytes_ += static_cast<std::size_t>(result);
    return;
  }
  file_ended_ = true;
  // The last record counts whole: its unfilled part is zero bytes.
  const std::size_t filler = (kRecordSize - file_bytes_ % kRecordSize) % kRecordSize;
  std::fill_n(block_ + kept, filler, 0);
  held_ += filler;
  if (held_ == block_) data_ended_ = true;
}

// Read byte by byte, such a line takes every byte held and then reads: short
// of a full line, with no CR before the last byte held and no mark that ends
// the data.
bool SourceReader::RunsPastHeld() const {
  const auto left = static_cast<std::size_t>(held_ - next_);
  if (file_ended_ || left >= kLineLimit) return false;
  const std::uint8_t* const from = next_;
  const std::uint8_t* const last = from + left - 1;
  return *last != kEndOfFileMark && std::find_if(from, last, [](std::uint8_t byte) {
                                      return byte == kCarriageReturn || byte == kEndOfFileMark;
                                    }) == last;
}

int SourceReader::TakeByte() {
  while (next_ == held_) {
    if (data_ended_) return kEndOfData;
    ReadBlock();
  }
  const int byte = *next_++;
  if (byte != kEndOfFileMark) return byte;
  data_ended_ = true;
  next_ = held_ = sorted_reach_until_ = plain_reach_until_ = block_;
  return kEndOfData;
}

bool SourceReader::EndOfInput() {
  while (next_ == held_) {
    if (data_ended_) return true;
    ReadBlock();
  }
  return *next_ == kEndOfFileMark;
}

bool SourceReader::Store(int byte) {
  line_[line_length_++] = static_cast<char>(byte);
  return line_length_ == kLineLimit;
}

// The byte after a stored LF is taken at once: a CR there is kept, not a
// line end. Returns true when the line is over.
bool SourceReader::TakeAfterLineFeed() {
  for (;;) {
    const int byte = TakeByte();
    if (byte == kEndOfData) return true;
    if (byte == 0) return false;
    next_text_line_ += byte == kLineFeed;
    if (Store(byte)) return true;
    if (byte != kLineFeed) return false;
  }
}

// A plain line of length ends at its CR, or at the LF after it.
inline void SourceReader::EndAtCarriageReturn(std::size_t length, bool line_feed) {
  next_ += length + 1 + line_feed;
  next_text_line_ += line_feed;
  last_line_end_ = line_feed ? LineEnd::kCarriageReturnLineFeed : LineEnd::kCarriageReturn;
}

// Most lines lie inside the block and end with CR LF or a lone CR: they are
// handed out where they stand. Everything else goes byte by byte.
inline std::size_t SourceReader::TakePlainLine(std::size_t limit) {
  const std::uint8_t* const start = next_;
  std::size_t length = 0;
  for (;;) {
    length += PrintingBytes(start + length);
    // The bytes tested at once may reach past the line's limit or the bytes held.
    if (length >= limit) break;
    std::uint16_t end;
    std::memcpy(&end, start + length, sizeof end);
    if (end == kCarriageReturnLineFeed) [[likely]] {
      EndAtCarriageReturn(length, true);
      return length;
    }
    const auto byte = static_cast<std::uint8_t>(end);
    if (byte == kCarriageReturn) {
      EndAtCarriageReturn(length, false);
      return length;
    }
    if (kEndsPlainRun[byte]) return kNotPlain;
    ++length;
  }
  return TakeFullLine(limit);
}

// A full line is plain; one that runs into the end of the bytes held is not.
inline std::size_t SourceReader::TakeFullLine(std::size_t limit) {
  if (limit < kLineLimit) return kNotPlain;
  next_ += kLineLimit;
  last_line_end_ = LineEnd::kNone;
  sorted_reach_until_ = block_;
  last_line_masks_ = nullptr;
  return kLineLimit;
}

#if defined(BRAMBLER_LINE_MASKS_AVX2)
// A line's end is its first control byte that ends a plain run, found from
// the bits of the control bytes made with the block's masks. A full line's
// end is the next line's first byte, whose masks stay as they are: the
// scanner makes that line's own.
inline std::size_t SourceReader::TakeClassifiedLine(std::size_t limit) {
  const std::uint8_t* const start = next_;
  const auto first = static_cast<std::size_t>(next_ - masks_from_) / 64;
  const std::uint64_t* const controls = text_controls_.data() + first;
  const unsigned shift = reinterpret_cast<std::uintptr_t>(next_) % 64;
  // Most lines end by CR LF at the first control byte of their first 128.
  std::uint64_t bits = BitsFrom(controls[0], controls[1], shift);
  std::size_t before = 0;
  if (bits == 0) {
    bits = BitsFrom(controls[1], controls[2], shift);
    before = 64;
  }
  if (bits != 0) [[likely]] {
    const std::size_t length = before + static_cast<std::size_t>(std::countr_zero(bits));
    std::uint16_t end = 0;
    // Within the limit the byte after the end is held.
    if (length < limit) std::memcpy(&end, start + length, sizeof end);
    if (end == kCarriageReturnLineFeed) [[likely]] {
      // The line end kept is CR LF already: any other sends the next line
      // the long way, which makes it so.
      next_ += length + 2;
      ++next_text_line_;
      MarkControlLineEnd(shift, length, text_masks_.data() + first);
      last_line_masks_ = text_masks_.data() + first;
      last_line_mask_start_ = shift;
      return length;
    }
  }
  return TakeClassifiedLineOtherwise(limit);
}

// Any other line: its control bytes one by one.
[[gnu::noinline]] std::size_t SourceReader::TakeClassifiedLineOtherwise(std::size_t limit) {
  const std::uint8_t* const start = next_;
  const auto first = static_cast<std::size_t>(next_ - masks_from_) / 64;
  const std::uint64_t* const controls = text_controls_.data() + first;
  const unsigned shift = reinterpret_cast<std::uintptr_t>(next_) % 64;
  for (std::size_t block = 0; block * 64 < limit; ++block) {
    for (std::uint64_t bits = BitsFrom(controls[block], controls[block + 1], shift); bits != 0;
         bits &= bits - 1) {
      const std::size_t length = block * 64 + static_cast<std::size_t>(std::countr_zero(bits));
      if (length >= limit) return TakeFullLine(limit);
      std::uint16_t end;
      std::memcpy(&end, start + length, sizeof end);
      // The commonest end, CR LF, told by one compare.
      if (end == kCarriageReturnLineFeed) [[likely]] {
        EndAtCarriageReturn(length, true);
      } else if (static_cast<std::uint8_t>(end) == kCarriageReturn) {
        EndAtCarriageReturn(length, false);
        sorted_reach_until_ = block_;
      } else if (kEndsPlainRun[static_cast<std::uint8_t>(end)]) {
        return kNotPlain;
      } else {
        continue;
      }
      MarkControlLineEnd(shift, length, text_masks_.data() + first);
      last_line_masks_ = text_masks_.data() + first;
      last_line_mask_start_ = shift;
      return length;
    }
  }
  return TakeFullLine(limit);
}

// A stretch at a time, from the line's start, into the same room, so that
// the masks are still in the cache when its lines are read; the blocks past
// the bytes held are never looked at.
void SourceReader::ClassifyAhead() {
  masks_from_ = next_ - reinterpret_cast<std::uintptr_t>(next_) % 64;
  const auto from = static_cast<std::size_t>(masks_from_ - block_);
  const std::size_t held_blocks = (static_cast<std::size_t>(held_ - block_) + 63) / 64;
  const std::size_t count = std::min(kClassifyStretch / 64, held_blocks - from / 64);
  ClassifyTextAvx2(reinterpret_cast<const char*>(masks_from_), count, text_masks_.data(),
                   text_controls_.data());
  classified_ = from / 64 + count == held_blocks ? kAllClassified : from + count * 64;
}
#else
std::size_t SourceReader::TakeClassifiedLine(std::size_t limit) { return TakePlainLine(limit); }
void SourceReader::ClassifyAhead() {}
#endif

// The line a taker found from start, in place; where it found none, the
// line read a byte at a time.
[[gnu::always_inline]] inline std::string_view SourceReader::TakenLine(const std::uint8_t* start,
                                                                       std::size_t length) {
  if (length == kNotPlain) [[unlikely]]
    return ReadLineBytes();
  return std::string_view(reinterpret_cast<const char*>(start), length);
}

std::string_view SourceReader::ReadSourceLine() {
  const std::uint8_t* const start = next_;
  if (start < sorted_reach_until_) [[likely]] {
    return TakenLine(start, TakeClassifiedLine(kLineLimit));
  }
  if (start < plain_reach_until_) [[likely]] {
    return TakenLine(start, TakePlainLine(kLineLimit));
  }
  return ReadLineOtherwise();
}

// A line's first byte that ends the data is no plain line's: the end is
// looked for only where a taker found none.
std::string_view SourceReader::NextSourceLine() {
  const std::uint8_t* const start = next_;
  if (start < sorted_reach_until_) [[likely]] {
    const std::size_t length = TakeClassifiedLine(kLineLimit);
    if (length != kNotPlain) [[likely]]
      return TakenLine(start, length);
  } else if (start < plain_reach_until_) [[likely]] {
    const std::size_t length = TakePlainLine(kLineLimit);
    if (length != kNotPlain) [[likely]]
      return TakenLine(start, length);
  }
  return NextLineOtherwise();
}

[[gnu::noinline]] std::string_view SourceReader::NextLineOtherwise() {
  if (EndOfInput()) return {};
  if (next_ < sorted_reach_until_ || next_ < plain_reach_until_) return ReadLineBytes();
  return ReadLineOtherwise();
}

// Near the end of the bytes held or sorted: sorted further first, the line's
// limit the bytes held.
[[gnu::noinline]] std::string_view SourceReader::ReadLineOtherwise() {
  holds_line_feed_ = false;
  last_line_end_ = LineEnd::kCarriageReturnLineFeed;
  if (next_ < held_) {
    const auto at = static_cast<std::size_t>(next_ - block_);
    if (classifies_ && at + kSortedReach > classified_) ClassifyAhead();
    const auto held = static_cast<std::size_t>(held_ - block_);
    const std::size_t reach_until = held > kLineLimit ? held - kLineLimit : 0;
    if (classifies_) {
      sorted_reach_until_ = block_ + std::min(reach_until, classified_ - kSortedReach + 1);
    } else {
      plain_reach_until_ = block_ + reach_until;
    }
    const std::uint8_t* const start = next_;
    // Short of the last byte held, so that the byte after a CR is always held:
    // a CR there, whose LF may lie in the next block, is not plain.
    const std::size_t left = static_cast<std::size_t>(held_ - next_);
    const std::size_t limit = std::min(left - 1, kLineLimit);
    const std::size_t length = classifies_ ? TakeClassifiedLine(limit) : TakePlainLine(limit);
    if (length == kNotPlain && RunsPastHeld()) {
      ReadBlock(left);
      return ReadLineOtherwise();
    }
    return TakenLine(start, length);
  }
  return ReadLineBytes();
}

[[gnu::noinline]] std::string_view SourceReader::ReadLineBytes() {
  line_length_ = 0;
  last_line_end_ = LineEnd::kNone;
  last_line_masks_ = nullptr;
  int byte = TakeByte();
  if (byte == kEndOfData) throw RunError(errors::kInputPastEnd, locations::kSourcePastEnd);
  for (; byte != kEndOfData; byte = TakeByte()) {
    if (byte == 0) continue;
    if (byte == kCarriageReturn) {
      const int after = TakeByte();
      if (after != kEndOfData && after != kLineFeed) StepBack();
      next_text_line_ += after == kLineFeed;
      last_line_end_ =
          after == kLineFeed ? LineEnd::kCarriageReturnLineFeed : LineEnd::kCarriageReturn;
      break;
    }
    next_text_line_ += byte == kLineFeed;
    if (Store(byte)) break;
    if (byte == kLineFeed && TakeAfterLineFeed()) break;
  }
  line_feeds_ = static_cast<std::size_t>(std::count(
      line_.begin(), line_.begin() + static_cast<std::ptrdiff_t>(line_length_), kLineFeed));
  holds_line_feed_ = line_feeds_ != 0;
  // The next line is then taken the long way, which clears the flag and
  // makes the line end CR LF, so that a line in place need not.
  if (holds_line_feed_ || last_line_end_ != LineEnd::kCarriageReturnLineFeed) {
    sorted_reach_until_ = plain_reach_until_ = block_;
  }
  return std::string_view(line_.data(), line_length_);
}

}  // namespace brambler
