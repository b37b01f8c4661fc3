#pragma once

#include <cstdint>
#include <string_view>

namespace brambler {

// What a text screen shows, as it changes. The screen model calls these; a
// renderer turns them into terminal output or a plain transcript. Rows and
// columns count from 1.
class ScreenView {
 public:
  virtual ~ScreenView() = default;
  virtual void Cleared() = 0;
  virtual void Shown(int row, int column, std::uint8_t glyph) = 0;
  // Glyphs shown side by side from (row, column) on, all within the row; a
  // view may take them at once.
  virtual void ShownRun(int row, int column, std::string_view glyphs) {
    for (char glyph : glyphs) Shown(row, column++, static_cast<std::uint8_t>(glyph));
  }
  // As ShownRun, for printable ASCII only (32 to 126): each byte is its own
  // symbol, so a view may send the text as it is.
  virtual void ShownPlainRun(int row, int column, std::string_view text) {
    ShownRun(row, column, text);
  }
  // The cursor went to column 1 of the next row; scrolled tells whether rows
  // 1 to 24 moved up to make room.
  virtual void NextRow(bool scrolled) = 0;
  // ShownPlainRun, then NextRow: the end of a row of echoes, one call.
  virtual void ShownPlainRunThenNextRow(int row, int column, std::string_view text, bool scrolled) {
    ShownPlainRun(row, column, text);
    NextRow(scrolled);
  }
  virtual void CursorMoved(int row, int column) = 0;
  virtual void Beeped() = 0;
  // Sends what is buffered; called before every key is read and at the end.
  virtual void Flush() = 0;
};

}  // namespace brambler
