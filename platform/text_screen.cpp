#include "platform/text_screen.h"

#include <algorithm>

namespace brambler {

namespace {

constexpr std::uint8_t kBlank = 32;
constexpr int kTabSpacing = 8;

}  // namespace

TextScreen::TextScreen(int width, ScreenView& view)
    : width_(width), view_(view), cells_(static_cast<std::size_t>(kRows * width), kBlank) {}

std::uint8_t TextScreen::CellAt(int row, int column) const {
  if (row < 1 || row > kRows || column < 1 || column > width_) return kBlank;
  return cells_[static_cast<std::size_t>((row - 1) * width_ + column - 1)];
}

void TextScreen::WriteByte(std::uint8_t byte) {
  switch (byte) {
    case 7:
      Beep();
      break;
    case 9:
      do {
        Put(kBlank);
      } while ((column_ - 1) % kTabSpacing != 0);
      break;
    case 10:
    case 13:
      NextRow();
      break;
    case 12:
      Clear();
      break;
    case 28:
      CursorRight();
      break;
    case 29:
      CursorLeft();
      break;
    default:
      Put(byte);
      break;
  }
}

void TextScreen::Put(std::uint8_t glyph) {
  cells_[static_cast<std::size_t>((row_ - 1) * width_ + column_ - 1)] = glyph;
  view_.Shown(row_, column_, glyph);
  if (column_ < width_) {
    ++column_;
  } else {
    NextRow();
  }
}

void TextScreen::NextRow() {
  column_ = 1;
  if (row_ < kTextRows) {
    ++row_;
    view_.NextRow(false);
    return;
  }
  // Row 25 stays out of the scroll: only rows 1 to 24 move.
  auto first = cells_.begin();
  auto last_text_row = first + static_cast<std::ptrdiff_t>((kTextRows - 1) * width_);
  std::copy(first + width_, last_text_row + width_, first);
  std::fill(last_text_row, last_text_row + width_, kBlank);
  ++scroll_count_;
  view_.NextRow(true);
}

void TextScreen::CursorRight() {
  if (column_ < width_) {
    ++column_;
    view_.CursorMoved(row_, column_);
  } else {
    NextRow();
  }
}

void TextScreen::CursorLeft() {
  if (column_ > 1) {
    --column_;
  } else if (row_ > 1) {
    --row_;
    column_ = width_;
  } else {
    return;
  }
  view_.CursorMoved(row_, column_);
}

void TextScreen::SetCursor(int row, int column) {
  // Printed text never reaches row 25, so neither may the cursor.
  row_ = std::clamp(row, 1, kTextRows);
  column_ = std::clamp(column, 1, width_);
  view_.CursorMoved(row_, column_);
}

void TextScreen::Clear() {
  std::fill(cells_.begin(), cells_.end(), kBlank);
  row_ = 1;
  column_ = 1;
  view_.Cleared();
}

void TextScreen::Beep() { view_.Beeped(); }

void TextScreen::Flush() { view_.Flush(); }

}  // namespace brambler
