#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/buffered_output.h"
#include "platform/screen_view.h"
#include "platform/terminal.h"

namespace brambler {

// Draws the text screen on a real terminal with VT sequences. Every byte of
// the model is sent as its code page 437 symbol in UTF-8, never raw, so no
// control sequence from an input file can reach the terminal. Rows 1 to 24
// stand on terminal rows 1 to 24 and every row below stays blank, so a scroll
// is a line feed on the terminal's last row and the row that leaves the top
// goes into the terminal's scrollback; a clear pushes the rows with text
// there first. On a terminal with fewer rows the whole terminal is a window
// onto the 24 rows that follows the cursor. After a stop and a resumption the
// whole model is drawn again, and after a resize the view takes the new
// number of rows as it would at the start; the rows then on the terminal are
// pushed into its scrollback first, so none of them is lost.
class TerminalView : public ScreenView {
 public:
  TerminalView(Terminal& terminal, int width);
  ~TerminalView() override;

  void Cleared() override;
  void Shown(int row, int column, std::uint8_t glyph) override;
  void ShownRun(int row, int column, std::string_view glyphs) override;
  void ShownPlainRun(int row, int column, std::string_view text) override;
  void NextRow(bool scrolled) override;
  void ShownPlainRunThenNextRow(int row, int column, std::string_view text, bool scrolled) override;
  void CursorMoved(int row, int column) override;
  void Beeped() override;
  void Flush() override;

 private:
  void TerminalChanged(bool resized);
  void ShowRun(int row, int column, std::string_view glyphs, bool plain);
  void PlaceCursor();
  void MoveTo(int terminal_row, int column);
  void MoveToLastRow();
  // Down the rows below the text to the bottom, one row more, and up again:
  // the same bytes for every scroll until the terminal is resized.
  std::string_view ScrollFromBelow(int below) {
    if (below != scroll_below_) KeepScrollFromBelow(below);
    return scroll_;
  }
  void KeepScrollFromBelow(int below);
  // Nearly always the row is in the window already.
  void EnsureVisible(int row) {
    if (row - offset_ < 1 || row - offset_ > window_) MoveWindowTo(row);
  }
  void MoveWindowTo(int row);
  void Redraw();
  void DrawRow(int row);
  void AppendGlyph(std::uint8_t glyph);
  void AppendGlyphs(std::string_view glyphs);
  std::uint8_t& Cell(int row, int column);
  int LastWrittenRow();

  Terminal& terminal_;
  BufferedOutput out_;
  int width_;
  int bottom_;      // the terminal's last row, where a line feed scrolls it all
  int window_;      // terminal rows that show the model
  int offset_ = 0;  // model rows above the window
  std::vector<std::uint8_t> cells_;
  int top_ = 0;  // the stored row that holds row 1: a scroll turns the ring
  int row_ = 1;  // the model's cursor
  int column_ = 1;
  bool placed_ = true;  // whether the terminal's cursor is known
  int terminal_row_ = 1;
  int terminal_column_ = 1;
  int scroll_below_ = 0;  // the rows below the text that scroll_ is for
  std::string scroll_;
};

}  // namespace brambler
