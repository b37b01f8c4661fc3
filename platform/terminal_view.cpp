#include "platform/terminal_view.h"

#include <algorithm>
#include <cstdlib>

#include "platform/blank_row.h"
#include "platform/control_bytes.h"
#include "platform/short_copy.h"
#include "platform/text_screen.h"

namespace brambler {

namespace {

constexpr int kTextRows = TextScreen::kTextRows;

}  // namespace

TerminalView::TerminalView(Terminal& terminal, int width)
    : terminal_(terminal),
      out_(terminal.OutputFd()),
      width_(width),
      bottom_(std::max(terminal.Rows(), 1)),
      window_(std::min(bottom_, kTextRows)),
      cells_(static_cast<std::size_t>(kTextRows * width), kBlank) {
  // No scroll region, not even one left behind by another program: only rows
  // that scroll off the whole terminal reach its scrollback. Autowrap off: the
  // model wraps by itself, and a terminal narrower than the model then cuts
  // rows short instead of scrambling them.
  out_.Append("\x1b[r\x1b[2J\x1b[?7l\x1b[H");
  terminal_.SetResumeRow(1);
  terminal_.OnChange([this](bool resized) { TerminalChanged(resized); });
}

TerminalView::~TerminalView() {
  Flush();
  terminal_.OnChange(nullptr);
}

void TerminalView::TerminalChanged(bool resized) {
  if (resized) {
    // What the terminal shows now, wherever its resize put it, goes into the
    // scrollback before the model is drawn again.
    bottom_ = std::max(terminal_.Rows(), 1);
    window_ = std::min(bottom_, kTextRows);
    MoveToLastRow();
    out_.Append(std::string(static_cast<std::size_t>(bottom_), '\n'));
    offset_ = std::clamp(offset_, std::max(row_ - window_, 0), std::max(row_ - 1, 0));
    offset_ = std::clamp(offset_, 0, kTextRows - window_);
  } else {
    // Back from a stop: whatever the shell wrote meanwhile is not the model.
    out_.Append("\x1b[H\x1b[2J");
  }
  // Resetting the scroll region also puts the cursor home.
  out_.Append("\x1b[r\x1b[?7l\x1b[?25h");
  placed_ = true;
  terminal_row_ = terminal_column_ = 1;
  Redraw();
  placed_ = false;
  Flush();
}

void TerminalView::Cleared() {
  terminal_.HandleChanges();
  // Scrolling the rows with text off the top keeps them in the scrollback;
  // the rows below them are blank already.
  int pushed = std::clamp(LastWrittenRow() - offset_, 0, window_);
  if (pushed > 0 && placed_ && bottom_ > 1) {
    // Counted from the cursor, as a scroll is, so that a terminal resized a
    // moment ago still has the text pushed and the top row found below it.
    out_.Append("\r" +
                std::string(static_cast<std::size_t>(bottom_ - terminal_row_ + pushed), '\n') +
                "\x1b[" + std::to_string(bottom_ - 1) + "A");
  } else {
    if (pushed > 0) {
      MoveToLastRow();
      out_.Append(std::string(static_cast<std::size_t>(pushed), '\n'));
    }
    out_.Append("\x1b[H");
  }
  std::fill(cells_.begin(), cells_.end(), kBlank);
  top_ = 0;
  offset_ = 0;
  row_ = column_ = 1;
  placed_ = true;
  terminal_row_ = terminal_column_ = 1;
  terminal_.SetResumeRow(1);
}

void TerminalView::Shown(int row, int column, std::uint8_t glyph) {
  terminal_.HandleChanges();
  if (row < 1 || row > kTextRows || column < 1 || column > width_) return;
  Cell(row, column) = glyph;
  row_ = row;
  column_ = column;
  PlaceCursor();
  AppendGlyph(glyph);
  ++terminal_column_;
  ++column_;
}

void TerminalView::ShownRun(int row, int column, std::string_view glyphs) {
  ShowRun(row, column, glyphs, false);
}

void TerminalView::ShownPlainRun(int row, int column, std::string_view text) {
  ShowRun(row, column, text, true);
}

void TerminalView::ShownPlainRunThenNextRow(int row, int column, std::string_view text,
                                            bool scrolled) {
  ShowRun(row, column, text, true);
  TerminalView::NextRow(scrolled);
}

// plain: the glyphs are printable ASCII and go out as they are.
void TerminalView::ShowRun(int row, int column, std::string_view glyphs, bool plain) {
  terminal_.HandleChanges();
  if (column < 1) {
    ScreenView::ShownRun(row, column, glyphs);
    return;
  }
  if (row < 1 || row > kTextRows || column > width_ || glyphs.empty()) return;
  glyphs = std::string_view(glyphs.data(),
                            std::min(glyphs.size(), static_cast<std::size_t>(width_ - column + 1)));
  // Only the first glyph is in the model when the window moves, as when
  // shown one by one; moving the window leaves the cells where they are.
  std::uint8_t* const cells = &Cell(row, column);
  cells[0] = static_cast<std::uint8_t>(glyphs.front());
  row_ = row;
  column_ = column;
  PlaceCursor();
  CopyShort(cells, glyphs.data(), glyphs.size());
  if (plain) {
    out_.Append(glyphs);
  } else {
    AppendGlyphs(glyphs);
  }
  terminal_column_ += static_cast<int>(glyphs.size());
  column_ += static_cast<int>(glyphs.size());
}

void TerminalView::NextRow(bool scrolled) {
  terminal_.HandleChanges();
  if (scrolled) {
    if (++top_ == kTextRows) top_ = 0;
    BlankRow(&Cell(kTextRows, 1), width_);
    row_ = kTextRows;
    EnsureVisible(kTextRows);
    const int last_row = kTextRows - offset_;
    if (placed_ && terminal_row_ == last_row && last_row < bottom_) {
      // Counted from the cursor, which stays with the text when a terminal
      // resizes before the view hears of it: down to the bottom, one row
      // scrolled, and up to the row below the text again.
      out_.Append(ScrollFromBelow(bottom_ - last_row));
    } else {
      if (!placed_ || terminal_row_ != bottom_) MoveToLastRow();
      // The row left below the model's last row is blank and becomes its new last row.
      out_.Append("\r\n");
    }
    terminal_column_ = 1;
    column_ = 1;
    terminal_.RaiseResumeRow(kTextRows - offset_ + 1);
    return;
  }
  int terminal_row = row_ - offset_;
  if (placed_ && terminal_row_ == terminal_row && terminal_row >= 1 && terminal_row < window_) {
    out_.Append("\r\n");
    ++terminal_row_;
    terminal_column_ = 1;
  }
  row_ = std::min(row_ + 1, kTextRows);
  column_ = 1;
  terminal_.RaiseResumeRow(row_ - offset_ + 1);
}

// Built out of line, so that a scroll needs no room for the texts.
[[gnu::noinline]] void TerminalView::KeepScrollFromBelow(int below) {
  scroll_below_ = below;
  scroll_ = "\r" + std::string(static_cast<std::size_t>(below + 1), '\n') + "\x1b[" +
            std::to_string(below) + "A";
}

void TerminalView::CursorMoved(int row, int column) {
  row_ = std::clamp(row, 1, kTextRows);
  column_ = std::clamp(column, 1, width_);
}

void TerminalView::Beeped() { out_.Append('\a'); }

void TerminalView::Flush() {
  terminal_.HandleChanges();
  PlaceCursor();
  out_.Flush();
  terminal_.SetResumeRow(std::max(LastWrittenRow() - offset_, 0) + 1);
}

void TerminalView::PlaceCursor() {
  EnsureVisible(row_);
  int terminal_row = row_ - offset_;
  if (!placed_ || terminal_row_ != terminal_row || terminal_column_ != column_) {
    MoveTo(terminal_row, column_);
  }
}

// Rows are counted from the cursor once its place is known: the cursor stays
// with the text when a terminal resizes before the view hears of it. Out of
// line, as the other rare moves, so that showing a run needs no room for
// the texts they build.
[[gnu::noinline]] void TerminalView::MoveTo(int terminal_row, int column) {
  if (placed_) {
    const int rows = terminal_row - terminal_row_;
    std::string move;
    if (rows != 0) move = "\x1b[" + std::to_string(std::abs(rows)) + (rows < 0 ? "A" : "B");
    move += column == 1 ? "\r" : "\x1b[" + std::to_string(column) + "G";
    out_.Append(move);
  } else {
    out_.Append("\x1b[" + std::to_string(terminal_row) + ";" + std::to_string(column) + "H");
  }
  placed_ = true;
  terminal_row_ = terminal_row;
  terminal_column_ = column;
}

// Wherever the last row is: a terminal resized a moment ago, before the view
// has heard of it, still scrolls the whole screen and keeps the row.
void TerminalView::MoveToLastRow() {
  out_.Append("\x1b[999;1H");
  placed_ = true;
  terminal_row_ = bottom_;
  terminal_column_ = 1;
}

[[gnu::noinline]] void TerminalView::MoveWindowTo(int row) {
  int below = row - offset_ - window_;
  if (below > 0 && below < window_) {
    MoveToLastRow();
    out_.Append(std::string(static_cast<std::size_t>(below), '\n'));
    offset_ += below;
    // Rows that come into view may have been written while above the window.
    for (int r = offset_ + window_ - below + 1; r <= offset_ + window_; ++r) DrawRow(r);
  } else if (below > 0) {
    offset_ = row - window_;
    Redraw();
  } else if (row - offset_ < 1) {
    offset_ = row - 1;
    Redraw();
  }
}

void TerminalView::Redraw() {
  for (int r = offset_ + 1; r <= offset_ + window_; ++r) DrawRow(r);
}

void TerminalView::DrawRow(int row) {
  MoveTo(row - offset_, 1);
  out_.Append("\x1b[K");
  int last = width_;
  while (last > 0 && Cell(row, last) == kBlank) --last;
  AppendGlyphs(std::string_view(reinterpret_cast<const char*>(&Cell(row, 1)),
                                static_cast<std::size_t>(last)));
  terminal_column_ += last;
}

void TerminalView::AppendGlyph(std::uint8_t glyph) { out_.AppendGlyph(glyph); }

void TerminalView::AppendGlyphs(std::string_view glyphs) { out_.AppendGlyphs(glyphs); }

std::uint8_t& TerminalView::Cell(int row, int column) {
  // top_ and the row's place are each below kTextRows: one subtraction turns the ring.
  int stored = top_ + row - 1;
  if (stored >= kTextRows) stored -= kTextRows;
  return cells_[static_cast<std::size_t>(stored * width_ + column - 1)];
}

int TerminalView::LastWrittenRow() {
  for (int r = kTextRows; r >= 1; --r) {
    for (int c = 1; c <= width_; ++c) {
      if (Cell(r, c) != kBlank) return r;
    }
  }
  return 0;
}

}  // namespace brambler
