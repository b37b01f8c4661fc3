#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/screen_view.h"
#include "platform/short_copy.h"

namespace brambler {

// The emulated PC text screen: 25 rows of 40 or 80 columns and a cursor.
// Printed text uses rows 1 to 24; a move to the next row from row 24 scrolls
// rows 1 to 24 up, and row 25 is never written. The model is the truth; the
// view only shows it.
class TextScreen {
 public:
  static constexpr int kRows = 25;
  static constexpr int kTextRows = 24;

  TextScreen(int width, ScreenView& view);
  ~TextScreen();
  TextScreen(const TextScreen&) = delete;
  TextScreen& operator=(const TextScreen&) = delete;

  int Width() const { return width_; }
  int Row() const { return row_; }
  int Column() const { return column_; }
  std::uint8_t CellAt(int row, int column) const;
  // Counts every scroll, so that a caller that remembers a row can follow it.
  long ScrollCount() const { return scroll_count_; }

  // The screen's byte table: 7 beeps, 9 tabs to column 8k + 1, 10 and 13 go
  // to the next row, 12 clears, 28 and 29 move the cursor, every other byte
  // is shown as its glyph.
  void WriteByte(std::uint8_t byte);
  // The bytes in order through the byte table, each run of glyphs within a
  // row shown at once.
  void WriteText(std::string_view bytes);
  // Glyphs only, none of the bytes that act, put at the cursor one after
  // another as Put puts them.
  void PutGlyphs(std::string_view glyphs);
  // An item of the print zones: size bytes of printable ASCII (32 to 126)
  // that end within the row, blanks but for the head's eight bytes at their
  // start (the first in its lowest byte), put as PutGlyphs puts them. The
  // view takes them without looking up a symbol, and hears of such items
  // together, as one run, before anything else happens on the screen: a row
  // of echoes costs it one call. Mostly two stores.
  void PutPlainItem(std::uint64_t head, std::size_t size) {
    PutItemCells(head, size);
    column_ += static_cast<int>(size);
    if (column_ > width_) NextRow();
  }
  // As PutPlainItem, for an item of a size that FitsWithin that ends before
  // the row's last column, so that the cursor stays in the row.
  static constexpr bool FitsWithin(std::size_t size) { return size - 8 <= 8; }
  void PutItemWithin(std::uint64_t head, std::size_t size) {
    std::uint8_t* const at = row_cells_ + column_ - 1;
    PutLowFirst(at + size - 8, kBlankWord);
    PutLowFirst(at, head);
    column_ += static_cast<int>(size);
  }
  // As PutPlainItem and NextRow, for an item that ends before the row's end.
  void PutItemEndingRow(std::uint64_t head, std::size_t size);

  // The single operations the byte table and the keyboard line are made of.
  void Put(std::uint8_t glyph);  // glyph at the cursor, cursor right, wrap
  void NextRow();
  void CursorRight();
  void CursorLeft();
  void SetCursor(int row, int column);
  void Clear();
  void Beep();
  void Flush();

 private:
  int width_;
  ScreenView& view_;
  // The stored row that shows row 1, told by the cursor's row, so that a
  // scroll need not turn a count of its own.
  int Top() const;
  std::size_t Index(int top, int row, int column) const;
  void PutRun(std::string_view glyphs);
  void MovePast(std::size_t glyphs);
  // Before every other event the view hears of: the plain runs put since
  // the last one.
  void ShowPlain() {
    if (plain_from_ != column_) ShowPlainRuns();
  }
  // Every move of the cursor but a plain item's: the view has heard of all
  // before it.
  void MoveTo(int column) {
    column_ = column;
    plain_from_ = column;
  }
  void ShowPlainRuns();
  void MoveToNextRow(int width);
  void MoveToNextRowOfAnyWidth();
  void PutItemCells(std::uint64_t head, std::size_t size) {
    std::uint8_t* const at = row_cells_ + column_ - 1;
    if (FitsWithin(size)) {
      // The head laid over the blanks' first bytes where the two overlap.
      PutLowFirst(at + size - 8, kBlankWord);
      PutLowFirst(at, head);
    } else if (size - 4 < 4) {
      PutLowFirst(at, static_cast<std::uint32_t>(head));
      PutLowFirst(at + size - 4, static_cast<std::uint32_t>(head >> (8 * (size - 4))));
    } else {
      PutItemText(at, head, size);
    }
  }
  static void PutItemText(std::uint8_t* at, std::uint64_t head, std::size_t size);
  static constexpr std::uint64_t kBlankWord = 0x2020202020202020ull;
  // The cursor's row, after it moved from where the ring's top was told.
  void FollowRow(int top) { row_cells_ = cells_.data() + Index(top, row_, 1); }

  std::vector<std::uint8_t> cells_;
  int row_ = 1;
  int column_ = 1;
  std::uint8_t* row_cells_;  // the cursor's row, column 1
  std::uint8_t* ring_end_;   // past row 24 as stored, where row 25 is kept
  int plain_from_ = 1;       // where the plain items not yet shown start
  long scroll_count_ = 0;
};

}  // namespace brambler
