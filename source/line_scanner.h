#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "source/keyword_table.h"
#include "source/line_masks.h"
#include "source/token_sink.h"

namespace brambler {

// Splits each source line into its line number and tokens, handing the
// line's tokens to the sink together once the line is scanned.
class LineScanner {
 public:
  // echo is nullptr when the line numbers are not to be echoed.
  LineScanner(const KeywordTable& keywords, TokenSink& sink, LineNumberEcho* echo);
  void ResetFile();  // LineTotal and ByteTotal; no token outlives its line
  // masks are those of the text the line lies in, from mask_start places
  // before the line, made by whoever found its end; or nullptr: the scanner
  // then makes the line's. The line has kLineRoomPast bytes past its end
  // that may be read: its tokens are handed on as views into it. A line
  // given with masks is at most kPendingCapacity bytes, as the reader's are;
  // of one without, only the byte at its end is read.
  void ScanLine(std::string_view line, const LineMaskBlock* masks = nullptr,
                std::size_t mask_start = 0);
  // Counted exactly; shown as the single-precision reals the report prints.
  float LineTotal() const { return static_cast<float>(line_total_); }
  float ByteTotal() const { return static_cast<float>(byte_total_); }

 private:
  // The bytes of the line's pending tokens (a token's place in its room is
  // then no shift away), and the line's masks.
  struct ScanState {
    std::size_t pending = 0;
    const LineMaskBlock* masks = nullptr;
  };
  // A line holds at most a token a byte: the tokens of one given with masks
  // (every line the reader gives) are kept here, so that none is tested
  // against the room; those of a line without, in a room of its own.
  static constexpr std::size_t kPendingCapacity = 256;

  // plain is the field's value where it is plain digits, else -1.
  void ReadLineNumber(std::string_view field, long plain);
  // Each gives the place of the character after those it took; each of a
  // line whose masks the scanner made keeps its tokens in that line's room,
  // and reads no byte past the line's end.
  // pair: the letter and the byte after it, as KeywordTable::PairAt reads them.
  template <bool kOwnMasks>
  std::size_t ScanLetter(std::string_view line, std::size_t at, std::size_t pair,
                         const KeywordTable& keywords, ScanState& state);
  // kSuffix: the token is filed with the suffix "(" (a name after ERASE).
  template <bool kOwnMasks, bool kSuffix = false>
  std::size_t TakeToken(std::string_view line, std::size_t start, ScanState& state);
  // Where the names after ERASE end, and the pending tokens' bytes then.
  struct ErasedScan {
    std::size_t place;
    std::size_t pending;
  };
  template <bool kOwnMasks>
  ErasedScan ScanErased(std::string_view text, std::size_t at, ScanState state);
  template <bool kOwnMasks>
  std::size_t TakeReferences(std::string_view line, std::size_t at, ScanState& state);
  // The line's tokens from at, text's places counted as its masks' are.
  template <bool kOwnMasks>
  void ScanTokens(std::string_view text, std::size_t at, ScanState& state);
  void ScanWithOwnMasks(std::string_view line, std::size_t at);
  // bytes: the pending tokens' (ScanState::pending).
  void FlushLine(const PendingToken* room, std::size_t bytes);
  // Room for the masks of a line of this length.
  void GrowMasks(std::size_t length);

  const KeywordTable& keywords_;
  TokenSink& sink_;
  LineNumberEcho* echo_;
  // Apart, so that each is added by itself: side by side the compiler adds
  // them as one vector, which costs five instructions more a line.
  std::uint64_t line_total_ = 0;
  float current_line_number_ = 0;
  // The same as a whole number where it was plain digits (far past the
  // 16-bit range when that many), else TokenSink::kNotWholeLine.
  std::int32_t whole_line_ = TokenSink::kNotWholeLine;
  std::uint64_t byte_total_ = 0;
  std::array<PendingToken, kPendingCapacity> pending_;
  std::vector<PendingToken> own_masks_pending_;
  // Room for the masks of the longest line yet, those the reader gives at
  // first; the length it has room for is kept, not found from its size.
  static constexpr std::size_t kFirstMaskRoom = 255;
  std::vector<LineMaskBlock> masks_ = std::vector<LineMaskBlock>(LineMaskBlocks(kFirstMaskRoom));
  std::size_t mask_room_ = kFirstMaskRoom;
  // Called through the pointer on every processor, so the scan's shape does
  // not hang on whether the compiler inlined the classification.
  LineClassifier classify_ = ChooseLineClassifier();
};

}  // namespace brambler
