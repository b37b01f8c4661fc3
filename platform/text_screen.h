#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/screen_view.h"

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
  std::size_t Index(int row, int column) const;
  void PutRun(std::string_view glyphs);

  std::vector<std::uint8_t> cells_;
  int top_ = 0;  // the stored row that shows row 1: a scroll turns the ring
  int row_ = 1;
  int column_ = 1;
  long scroll_count_ = 0;
};

}  // namespace brambler
