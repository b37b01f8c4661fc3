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

#ifdef __SSE2__
constexpr std::size_t kPlainTest = 16;

// How many of the sixteen bytes from bytes come before the first that ends a
// plain run: all sixteen are tested at once, one compare per ending byte.
std::size_t PlainBytes(const std::uint8_t* bytes) {
  const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
  __m128i ends = _mm_cmpeq_epi8(block, _mm_setzero_si128());
  for (char end : {kLineFeed, kCarriageReturn, kEndOfFileMark}) {
    ends = _mm_or_si128(ends, _mm_cmpeq_epi8(block, _mm_set1_epi8(end)));
  }
  const auto mask = static_cast<unsigned>(_mm_movemask_epi8(ends)) | (1u << kPlainTest);
  return static_cast<std::size_t>(std::countr_zero(mask));
}
#else
constexpr std::size_t kPlainTest = 8;
constexpr std::uint64_t kOnes = 0x0101010101010101ull;
constexpr std::uint64_t kHighBits = 0x8080808080808080ull;
static_assert(std::endian::native == std::endian::little, "the first byte is the lowest");

// How many of the eight bytes from bytes come before the first that ends a
// plain run: all eight are tested at once.
std::size_t PlainBytes(const std::uint8_t* bytes) {
  std::uint64_t word;
  std::memcpy(&word, bytes, sizeof word);
  std::uint64_t ends = 0;
  for (std::uint64_t end : {char{0}, kLineFeed, kCarriageReturn, kEndOfFileMark}) {
    const std::uint64_t same = word ^ (end * kOnes);
    ends |= (same - kOnes) & ~same & kHighBits;
  }
  return static_cast<std::size_t>(std::countr_zero(ends)) / 8;
}
#endif

}  // namespace

SourceReader::SourceReader(InputFile& file) : file_(file), block_(kBlockSize) { ReadBlock(); }

void SourceReader::ReadBlock() {
  next_ = 0;
  held_ = 0;
  if (file_ended_) {
    data_ended_ = true;
    return;
  }
  const long result = file_.Read(block_.data(), block_.size());
  if (result < 0) throw RunError(static_cast<int>(-result), locations::kSourceReadFailed);
  if (result > 0) {
    held_ = static_cast<std::size_t>(result);
    file_bytes_ += held_;
    return;
  }
  file_ended_ = true;
  // The last record counts whole: its unfilled part is zero bytes.
  held_ = (kRecordSize - file_bytes_ % kRecordSize) % kRecordSize;
  std::fill_n(block_.begin(), held_, 0);
  if (held_ == 0) data_ended_ = true;
}

int SourceReader::TakeByte() {
  while (next_ == held_) {
    if (data_ended_) return kEndOfData;
    ReadBlock();
  }
  const int byte = block_[next_++];
  if (byte != kEndOfFileMark) return byte;
  data_ended_ = true;
  next_ = held_ = 0;
  return kEndOfData;
}

bool SourceReader::EndOfInput() {
  while (next_ == held_) {
    if (data_ended_) return true;
    ReadBlock();
  }
  return block_[next_] == kEndOfFileMark;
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

// Most lines lie inside the block and end with CR LF or a lone CR: they are
// handed out where they stand. Everything else goes byte by byte.
std::size_t SourceReader::TakePlainLine() {
  const std::size_t start = next_;
  const std::size_t limit = std::min(held_ - start, kLineLimit);
  std::size_t length = 0;
  while (length < limit) {
    if (start + length + kPlainTest > block_.size()) {
      if (kEndsPlainRun[block_[start + length]]) break;
      ++length;
      continue;
    }
    const std::size_t plain = PlainBytes(block_.data() + start + length);
    length += plain;
    if (plain < kPlainTest) break;
  }
  // The bytes tested at once may reach past the line's limit or the bytes held.
  length = std::min(length, limit);
  if (length == kLineLimit) {
    next_ += kLineLimit;
    last_line_end_ = LineEnd::kNone;
  } else if (length == limit || block_[start + length] != kCarriageReturn ||
             start + length + 1 == held_) {
    return kNotPlain;
  } else {
    const bool line_feed = block_[start + length + 1] == kLineFeed;
    next_ += length + 1 + line_feed;
    next_text_line_ += line_feed;
    last_line_end_ = line_feed ? LineEnd::kCarriageReturnLineFeed : LineEnd::kCarriageReturn;
  }
  return length;
}

std::string_view SourceReader::ReadSourceLine() {
  text_line_ = next_text_line_;
  if (next_ < held_) {
    const std::size_t start = next_;
    const std::size_t length = TakePlainLine();
    if (length != kNotPlain) {
      return std::string_view(reinterpret_cast<const char*>(block_.data() + start), length);
    }
  }
  line_length_ = 0;
  last_line_end_ = LineEnd::kNone;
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
  return std::string_view(line_.data(), line_length_);
}

}  // namespace brambler
