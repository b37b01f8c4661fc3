#include "source/line_scanner.h"

#include <bit>
#include <cstddef>
#include <cstring>

#include "platform/error_locations.h"
#include "platform/run_error.h"
#include "source/char_class.h"
#include "source/number_reading.h"
#include "source/source_reader.h"

namespace brambler {
namespace {

constexpr float kHighestLineNumber = 32767;
constexpr long kHighestPlainLineNumber = 32767;
constexpr float kFoldDistance = 65536;
constexpr std::int32_t kWholeFoldDistance = 65536;
// Up to nine digits are exact in any reading and fit 32 bits.
constexpr std::size_t kPlainDigitsLimit = 9;

// The line-number field when it is plain digits and its blank, the common
// case, read in one walk without the general number reading: its value and
// length, or a value of -1.
struct PlainField {
  long value;
  std::size_t length;
};

// Up to seven digits and their blank, within the line's first eight bytes,
// read all at once: each byte's distance from "0" found together, then
// the digits joined in pairs, fours and eights by three multiplies.
bool PlainInWord(std::string_view line, PlainField& field) {
  std::uint64_t word;
  if (line.size() < sizeof word) return false;
  std::memcpy(&word, line.data(), sizeof word);
  if constexpr (std::endian::native != std::endian::little) return false;
  constexpr std::uint64_t kEach = 0x0101010101010101;
  const std::uint64_t digits = word ^ (kEach * '0');
  // The high bit of every byte whose distance is past 9.
  const std::uint64_t not_digits =
      (((digits & (kEach * 0x7F)) + kEach * (0x80 - 10)) | digits) & (kEach * 0x80);
  const int count = std::countr_zero(not_digits) / 8;
  if (count == sizeof word) return false;
  if (count == 0 || line[count] != ' ') {
    field = {-1, 0};
    return true;
  }
  // The first digit lands in the highest place, behind leading zeros.
  std::uint64_t value = digits << (8 * (sizeof word - count));
  value = ((value * (10 << 8 | 1)) >> 8) & 0x00FF00FF00FF00FF;
  value = ((value * (100 << 16 | 1)) >> 16) & 0x0000FFFF0000FFFF;
  value = (value * (std::uint64_t{10000} << 32 | 1)) >> 32;
  field = {static_cast<long>(value), static_cast<std::size_t>(count) + 1};
  return true;
}

PlainField PlainLineNumber(std::string_view line) {
  PlainField field;
  if (PlainInWord(line, field)) return field;
  long value = 0;
  for (std::size_t at = 0; at < line.size() && at <= kPlainDigitsLimit; ++at) {
    const char c = line[at];
    if (c == ' ') return at == 0 ? PlainField{-1, 0} : PlainField{value, at + 1};
    if (c < '0' || c > '9') break;
    value = value * 10 + (c - '0');
  }
  return {-1, 0};
}

// A mask block by its distance in bytes from the first, half its first
// place: one shift and a mask from a place, and a place again by one
// doubling, not two shifts each way.
static_assert(sizeof(LineMaskBlock) * 2 == 64);
std::size_t BlockOffset(std::size_t at) { return (at >> 1) & ~(sizeof(LineMaskBlock) - 1); }
const LineMaskBlock& BlockAt(const LineMaskBlock* masks, std::size_t offset) {
  return *reinterpret_cast<const LineMaskBlock*>(reinterpret_cast<const char*>(masks) + offset);
}

// A block's mask by its byte offset from the first block's start: two of
// one block read so are each addressed by the masks and the offset, which
// the compiler folds into the load, not by the block's address made first.
std::uint64_t MaskAt(const LineMaskBlock* masks, std::size_t offset) {
  std::uint64_t bits;
  std::memcpy(&bits, reinterpret_cast<const char*>(masks) + offset, sizeof bits);
  return bits;
}

// The first place from at whose bit is set: the line's end has its bit.
template <std::uint64_t LineMaskBlock::*kMask>
[[gnu::always_inline]] inline std::size_t NextSet(const LineMaskBlock* masks, std::size_t at) {
  std::size_t offset = BlockOffset(at);
  // Shifted down to at rather than masked from it: the place is at's own.
  std::uint64_t bits = (BlockAt(masks, offset).*kMask) >> (at % 64);
  if (bits != 0) [[likely]]
    return at + LowestSet(bits);
  do {
    offset += sizeof(LineMaskBlock);
    bits = BlockAt(masks, offset).*kMask;
  } while (bits == 0);
  return 2 * offset + LowestSet(bits);
}

// The first place from at that does not continue a token (at the latest the
// line's end, which continues none), and the place after a token that runs
// from before at to it: past an opening parenthesis there.
struct TokenEnd {
  std::size_t boundary;
  std::size_t end;
};

[[gnu::always_inline]] inline TokenEnd TokenBoundary(const LineMaskBlock* masks, std::size_t at) {
  std::size_t offset = BlockOffset(at);
  // Shifted down to at, as the next step is found.
  std::uint64_t bits = ~MaskAt(masks, offset + offsetof(LineMaskBlock, word)) >> (at % 64);
  if (bits != 0) [[likely]] {
    const std::size_t boundary = at + LowestSet(bits);
    // A mark that continues no token is a parenthesis.
    const std::uint64_t marks = MaskAt(masks, offset + offsetof(LineMaskBlock, mark));
    return {boundary, boundary + ((marks >> (boundary % 64)) & 1)};
  }
  do {
    offset += sizeof(LineMaskBlock);
    bits = ~BlockAt(masks, offset).word;
  } while (bits == 0);
  const std::size_t place = LowestSet(bits);
  const std::size_t boundary = 2 * offset + place;
  return {boundary, boundary + ((BlockAt(masks, offset).mark >> place) & 1)};
}

// The first place from at that is a mark or continues no token.
[[gnu::always_inline]] inline std::size_t MarkOrBoundary(const LineMaskBlock* masks,
                                                         std::size_t at) {
  std::size_t offset = BlockOffset(at);
  std::uint64_t bits = (BlockAt(masks, offset).mark | ~BlockAt(masks, offset).word) >> (at % 64);
  if (bits != 0) [[likely]]
    return at + LowestSet(bits);
  do {
    offset += sizeof(LineMaskBlock);
    bits = BlockAt(masks, offset).mark | ~BlockAt(masks, offset).word;
  } while (bits == 0);
  return 2 * offset + LowestSet(bits);
}

// Whether the bytes [from, to), which start nothing, hold one that ends what
// ERASE began: a parenthesis or any other that is no blank, comma, digit,
// point or type mark.
bool EndsErase(std::string_view line, std::size_t from, std::size_t to) {
  for (std::size_t at = from; at < to; ++at) {
    const CharClass char_class = ClassOf(line[at]);
    if (char_class == CharClass::kOpeningParenthesis || char_class == CharClass::kOther) {
      return true;
    }
  }
  return false;
}

}  // namespace

LineScanner::LineScanner(const KeywordTable& keywords, TokenSink& sink, LineNumberEcho* echo)
    : keywords_(keywords), sink_(sink), echo_(echo) {}

void LineScanner::ResetFile() {
  line_total_ = 0;
  byte_total_ = 0;
}

void LineScanner::ReadLineNumber(std::string_view field, long plain) {
  // Line numbers 32768..65535 are filed in the signed 16-bit range.
  if (plain >= 0) {
    current_line_number_ = static_cast<float>(plain);
    // Of up to nine digits: an int holds it, folded or not.
    whole_line_ = static_cast<std::int32_t>(plain);
    if (echo_ != nullptr) echo_->EchoPlain(plain);
    // Tested on the whole number: no float compare.
    if (plain > kHighestPlainLineNumber) {
      current_line_number_ -= kFoldDistance;
      whole_line_ -= kWholeFoldDistance;
    }
  } else {
    const NumberReading reading = ReadNumber(field);
    if (reading.overflow) throw RunError(errors::kOverflow, locations::kLineNumberOverflow);
    whole_line_ = TokenSink::kNotWholeLine;
    current_line_number_ = static_cast<float>(reading.value);
    if (echo_ != nullptr) echo_->Echo(current_line_number_);
    if (current_line_number_ > kHighestLineNumber) current_line_number_ -= kFoldDistance;
  }
}

// What a letter with no token pending starts: a keyword, or a name. Inlined
// into both scans of the line's tokens, like the takers below.
template <bool kOwnMasks>
[[gnu::always_inline]] inline std::size_t LineScanner::ScanLetter(std::string_view line,
                                                                  std::size_t at, std::size_t pair,
                                                                  const KeywordTable& keywords,
                                                                  ScanState& state) {
  // The next place comes from the keyword's length as found, not through
  // the keyword's number: one load fewer in the chain from step to step.
  const KeywordTable::Match keyword = keywords.MatchLetterAt<!kOwnMasks>(line, at, pair);
  using Effect = KeywordTable::Effect;
  const Effect effect = keyword.effect;
  // Most keywords the search finds are passed over and no more.
  if (effect == Effect::kSkip) [[likely]]
    return at + keyword.length;
  // The line numbers that may follow are taken here, so that the scan's
  // steps test no state for them.
  if (effect == Effect::kReference)
    return TakeReferences<kOwnMasks>(line, at + keyword.length, state);
  if (effect >= Effect::kName) {
    if (effect == Effect::kName) [[likely]]
      return TakeToken<kOwnMasks>(line, at, state);
    if (effect == Effect::kRem) return line.size();
    // The colon itself is passed over.
    const std::size_t colon = line.find(':', at);
    return colon == std::string_view::npos ? line.size() : colon + 1;
  }
  if (effect == Effect::kErase) [[unlikely]] {
    // The state goes and comes back by value: by reference it would be kept
    // in memory throughout the scan.
    const ErasedScan erased = ScanErased<kOwnMasks>(line, at + keyword.length, state);
    state.pending = erased.pending;
    return erased.place;
  }
  return at + keyword.length;
}

// The names after ERASE, filed with the suffix "(", up to the first byte
// between tokens that ends them or the next keyword: the place from which
// the scan goes on, out of its way, so that its steps test no state for it.
template <bool kOwnMasks>
[[gnu::noinline]] LineScanner::ErasedScan LineScanner::ScanErased(std::string_view text,
                                                                  std::size_t at, ScanState state) {
  const std::size_t length = text.size();
  for (;;) {
    const std::size_t event = NextSet<&LineMaskBlock::event>(state.masks, at);
    if (event == length || EndsErase(text, at, event)) return {at, state.pending};
    const char c = text[event];
    if (c >= 'A') {
      using Effect = KeywordTable::Effect;
      const Effect effect = keywords_.MatchLetterAt<!kOwnMasks>(text, event).effect;
      if (effect == Effect::kName) {
        at = TakeToken<kOwnMasks, true>(text, event, state);
      } else if (effect == Effect::kData) {
        // DATA's items are passed over and ERASE's names go on after them.
        const std::size_t colon = text.find(':', event);
        at = colon == std::string_view::npos ? length : colon + 1;
      } else {
        // Any other keyword ends them, and is scanned again by the scan.
        return {effect == Effect::kRem ? length : event, state.pending};
      }
    } else if (c == '"') {
      const std::size_t closing = NextSet<&LineMaskBlock::quote>(state.masks, event + 1);
      at = closing + (closing < length);
    } else if (c == '&') {
      at = TakeToken<kOwnMasks, true>(text, event, state);
    } else {
      return {event, state.pending};
    }
  }
}

// PendingToken runs from start over every character that continues it and is
// kept at its boundary at once, so the main loop never has a token in progress.
// Inlined where it is taken: a call of its own cost ten instructions a token.
template <bool kOwnMasks, bool kSuffix>
[[gnu::always_inline]] inline std::size_t LineScanner::TakeToken(std::string_view line,
                                                                 std::size_t start,
                                                                 ScanState& state) {
  // An opening parenthesis ends the token as its last character, and is
  // then scanned as itself. The token's place is kept from the byte's test.
  const auto [boundary, end] = TokenBoundary(state.masks, start + 1);
  char* room;
  if constexpr (kOwnMasks) {
    room = reinterpret_cast<char*>(own_masks_pending_.data());
  } else {
    room = reinterpret_cast<char*>(pending_.data());
  }
  const auto length = static_cast<std::uint32_t>(end - start);
  const char* const data = line.data() + start;
  if constexpr (std::endian::native == std::endian::little) {
    // Each store addressed by the room and the byte count, which the
    // compiler folds into the store: by a pointer to the slot it made the
    // slot's address first. The length and the flag by one store of the
    // word they share, the padding after the flag written as zeros.
    std::memcpy(room + state.pending + offsetof(PendingToken, data), &data, sizeof data);
    static_assert(offsetof(PendingToken, erase) == offsetof(PendingToken, length) + 4 &&
                  sizeof(PendingToken) == offsetof(PendingToken, length) + 8);
    const std::uint64_t length_and_flag = length | std::uint64_t{kSuffix} << 32;
    std::memcpy(room + state.pending + offsetof(PendingToken, length), &length_and_flag,
                sizeof length_and_flag);
  } else {
    auto* const slot = reinterpret_cast<PendingToken*>(room + state.pending);
    slot->data = data;
    slot->length = length;
    slot->erase = kSuffix;
  }
  state.pending += sizeof(PendingToken);
  return boundary;
}

// The line numbers after GOTO and the like, each with its kind: only blanks
// and commas keep one more to come, and a type mark in one ends them.
template <bool kOwnMasks>
[[gnu::always_inline]] inline std::size_t LineScanner::TakeReferences(std::string_view line,
                                                                      std::size_t at,
                                                                      ScanState& state) {
  const std::size_t length = line.size();
  for (;;) {
    while (at < length && (line[at] == ' ' || line[at] == ',')) ++at;
    if (at == length || ClassOf(line[at]) != CharClass::kDigitOrPoint) return at;
    const std::size_t start = at;
    at = TakeToken<kOwnMasks>(line, start, state);
    // Inside the token every mark is a type mark.
    if (MarkOrBoundary(state.masks, start + 1) != at) return at;
  }
}

// A line the reader did not sort, of any length, out of the scan's way, with
// a state of its own, so that the scan's stays in registers.
[[gnu::noinline]] void LineScanner::ScanWithOwnMasks(std::string_view line, std::size_t at) {
  if (line.size() > mask_room_) GrowMasks(line.size());
  classify_(line, masks_.data());
  if (own_masks_pending_.size() < line.size()) own_masks_pending_.resize(line.size());
  ScanState state;
  state.masks = masks_.data();
  ScanTokens<true>(line, at, state);
  FlushLine(own_masks_pending_.data(), state.pending);
}

[[gnu::always_inline]] inline void LineScanner::FlushLine(const PendingToken* room,
                                                          std::size_t bytes) {
  if (bytes != 0) {
    // bytes are whole tokens': the end is one add, with no count between.
    const auto* const end =
        reinterpret_cast<const PendingToken*>(reinterpret_cast<const char*>(room) + bytes);
    sink_.FlushLine(room, end, current_line_number_, whole_line_);
  }
}

// Out of the scan's way, so that the scan stays small enough to be inlined
// into the run loop.
[[gnu::noinline]] void LineScanner::GrowMasks(std::size_t length) {
  masks_.resize(LineMaskBlocks(length));
  mask_room_ = length;
}

void LineScanner::ScanLine(std::string_view line, const LineMaskBlock* masks,
                           std::size_t mask_start) {
  line_total_ += 1;
  byte_total_ += line.size();
  const PlainField plain = PlainLineNumber(line);
  std::size_t field_length = plain.length;
  if (plain.value < 0) {
    const std::size_t blank = line.find(' ');
    field_length = blank == std::string_view::npos ? 0 : blank + 1;
  }
  ReadLineNumber(line.substr(0, field_length), plain.value);

  static_assert(SourceReader::kLineLimit <= kPendingCapacity);
  if (masks == nullptr) [[unlikely]] {
    ScanWithOwnMasks(line, field_length);
    return;
  }
  // The scan counts its places as the masks do, from their first: the bytes
  // before the line that this brings in are never visited.
  const std::string_view text(line.data() - mask_start, mask_start + line.size());
  const std::size_t at = mask_start + field_length;
  ScanState state;
  state.masks = masks;
  ScanTokens<false>(text, at, state);
  FlushLine(pending_.data(), state.pending);
}

template <bool kOwnMasks>
[[gnu::always_inline]] inline void LineScanner::ScanTokens(std::string_view text, std::size_t at,
                                                           ScanState& state) {
  const std::size_t length = text.size();
  // Made here, after the line number's echo, so that it may live in a
  // register the call does not keep: a member, it was loaded at each letter.
  const KeywordTable* keywords = &keywords_;
#if defined(__GNUC__)
  asm("" : "+r"(keywords));
#endif
  // Each step gives the place of the next character to scan. Between the
  // bytes that start something lie none that the scan acts on: the states
  // that ERASE and GOTO begin are kept by their own loops.
  for (;;) {
    const std::size_t event = NextSet<&LineMaskBlock::event>(state.masks, at);
    if (event == length) break;
    // The byte and the next by one load, which a letter's keyword search
    // takes as its pair: the byte at the line's end may be read.
    const std::size_t pair = KeywordTable::PairAt(text.data() + event);
    const auto c = static_cast<std::uint8_t>(pair);
    // The bytes that start something lie below the letters, but for them;
    // none lies above them, so the byte is compared without its sign.
    if (c >= 'A') [[likely]] {
      at = ScanLetter<kOwnMasks>(text, event, pair, *keywords, state);
    } else if (c == '"') {
      const std::size_t closing = NextSet<&LineMaskBlock::quote>(state.masks, event + 1);
      at = closing + (closing < length);
    } else if (c == '&') {
      at = TakeToken<kOwnMasks>(text, event, state);
    } else {
      break;  // the apostrophe: the rest is a remark
    }
  }
}

}  // namespace brambler
