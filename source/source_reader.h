#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/byte_files.h"
#include "source/line_masks.h"
#include "source/token_sink.h"

namespace brambler {

// Cuts an input file into source lines. The data seen is the file's bytes
// followed by zero bytes up to the next multiple of 128; the first byte 26
// ends it. Opening reads the first record at once, as the channel does.
class SourceReader {
 public:
  explicit SourceReader(InputFile& file);
  bool EndOfInput();
  // The next line, valid until the next line is read.
  std::string_view ReadSourceLine();
  // The next line, or a view of no data at the end of the input: a line
  // that stands plain is then taken with no test of the end before it.
  std::string_view NextSourceLine();
  // How the last line read ended, which tells where the next begins in the
  // text: kNone after a full line of 255 or at the end of the data.
  enum class LineEnd : std::uint8_t { kNone, kCarriageReturn, kCarriageReturnLineFeed };
  LineEnd LastLineEnd() const { return last_line_end_; }
  // Whether the last line read holds a LF, which the listing breaks it at:
  // told here so that the listing need not look for one.
  bool LastLineHoldsLineFeed() const { return holds_line_feed_; }
  // The text line, counted from 1 by LF as editors count, on which the last
  // line read began.
  std::uint64_t TextLine() const {
    return next_text_line_ - (last_line_end_ == LineEnd::kCarriageReturnLineFeed) -
           (holds_line_feed_ ? line_feeds_ : 0);
  }
  static constexpr std::size_t kLineLimit = 255;
  // Whether the lines' masks are to be made while their ends are found,
  // where the processor can: off at first, as a listing needs none.
  void MakeLineMasks(bool wanted);
  // The masks of the last line read, made by the same pass that found its
  // end: those of the text it lies in, from LastLineMaskStart() places before
  // it; nullptr when they were not made (they are then the scanner's to make).
  const LineMaskBlock* LastLineMasks() const { return last_line_masks_; }
  std::size_t LastLineMaskStart() const { return last_line_mask_start_; }

 private:
  static constexpr int kEndOfData = -1;
  static constexpr std::size_t kNotPlain = static_cast<std::size_t>(-1);

  int TakeByte();
  void StepBack() { --next_; }
  // The next block read behind the last kept bytes held, moved to the front.
  void ReadBlock(std::size_t kept = 0);
  // Whether the line at next_ runs past the bytes held whichever way it is
  // read, so that the next block is read for it now.
  bool RunsPastHeld() const;
  bool Store(int byte);  // true when the line is full
  bool TakeAfterLineFeed();
  // The length of the line of at most limit bytes that stands plain at
  // next_, past which next_ has moved; kNotPlain leaves next_ where it was.
  std::size_t TakePlainLine(std::size_t limit);
  void EndAtCarriageReturn(std::size_t length, bool line_feed);
  std::size_t TakeFullLine(std::size_t limit);
  // The same, the line's masks taken from those of the block's bytes.
  std::size_t TakeClassifiedLine(std::size_t limit);
  std::size_t TakeClassifiedLineOtherwise(std::size_t limit);
  // The masks of the block's bytes made far enough ahead of next_.
  void ClassifyAhead();
  // A line that starts where its reach may pass the bytes held or sorted.
  std::string_view ReadLineOtherwise();
  std::string_view NextLineOtherwise();
  std::string_view TakenLine(const std::uint8_t* start, std::size_t length);
  std::string_view ReadLineBytes();

  InputFile& file_;
  // Read in large blocks: the 128-byte record decides only the padding.
  std::vector<std::uint8_t> storage_;
  // The block's first byte, on a bound of 64 bytes within storage_, so that
  // a line's place in its masks' block is the low bits of its address; a
  // line and the bytes held are told by their addresses.
  std::uint8_t* block_;
  const std::uint8_t* next_;
  const std::uint8_t* held_;
  // A line that starts before one of these has its whole reach held, and
  // sorted when masks are made, by the other the block's start: one test
  // instead of one for each, and for whether masks are made.
  const std::uint8_t* sorted_reach_until_;
  const std::uint8_t* plain_reach_until_;
  std::uint64_t file_bytes_ = 0;
  bool file_ended_ = false;
  bool data_ended_ = false;
  // With the room past a line's end its tokens may be read by.
  std::array<char, kLineLimit + kLineRoomPast> line_{};
  std::size_t line_length_ = 0;
  LineEnd last_line_end_ = LineEnd::kNone;
  bool holds_line_feed_ = false;
  // The text line the next line begins on; the last line's is told from it,
  // so that a line need not store its own.
  std::uint64_t next_text_line_ = 1;
  std::size_t line_feeds_ = 0;  // those in the last line, when it holds any
  bool can_classify_ = false;
  bool classifies_ = false;
  // The masks of the block's bytes from masks_from_ up to classified_, made
  // ahead of the lines a stretch at a time, and the bits of their control bytes.
  std::vector<LineMaskBlock> text_masks_;
  std::vector<std::uint64_t> text_controls_;
  const std::uint8_t* masks_from_;
  std::size_t classified_ = 0;  // from the block's start
  const LineMaskBlock* last_line_masks_ = nullptr;
  std::size_t last_line_mask_start_ = 0;
};

}  // namespace brambler
