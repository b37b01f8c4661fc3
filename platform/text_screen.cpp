#include "platform/text_screen.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/control_bytes.h"

namespace brambler {

namespace {

constexpr int kTabSpacing = 8;

// The bytes of the byte table that are not shown as glyphs.
constexpr std::array<bool, 256> kActs = [] {
  std::array<bool, 256> acts{};
  for (int byte : {kBell, kTab, kLineFeed, kFormFeed, kCarriageReturn, kCursorRight, kCursorLeft}) {
    acts[byte] = true;
  }
  return acts;
}();

// Every byte that acts is below 32: eight bytes at or above it go at once.
bool AllPrinting(const char* bytes) {
  std::uint64_t word;
  std::memcpy(&word, bytes, sizeof word);
  constexpr std::uint64_t kHigh = 0x8080808080808080ull;
  // The top three bits of each byte, moved so that any of them sets bit 7.
  const std::uint64_t tops = word & 0xE0E0E0E0E0E0E0E0ull;
  return ((tops | (tops << 1) | (tops << 2)) & kHigh) == kHigh;
}

std::size_t GlyphRun(std::string_view bytes, std::size_t limit) {
  std::size_t n = 0;
  limit = std::min(limit, bytes.size());
  while (n + sizeof(std::uint64_t) <= limit && AllPrinting(bytes.data() + n)) {
    n += sizeof(std::uint64_t);
  }
  while (n < limit && !kActs[static_cast<std::uint8_t>(bytes[n])]) ++n;
  return n;
}

}  // namespace

TextScreen::TextScreen(int width, ScreenView& view)
    : width_(width), view_(view), cells_(static_cast<std::size_t>(kRows * width), kBlank) {}

std::uint8_t TextScreen::CellAt(int row, int column) const {
  if (row < 1 || row > kRows || column < 1 || column > width_) return kBlank;
  return cells_[Index(row, column)];
}

std::size_t TextScreen::Index(int row, int column) const {
  int stored = row == kRows ? kRows - 1 : (top_ + row - 1) % kTextRows;
  return static_cast<std::size_t>(stored * width_ + column - 1);
}

void TextScreen::WriteByte(std::uint8_t byte) {
  switch (byte) {
    case kBell:
      Beep();
      break;
    case kTab:
      do {
        Put(kBlank);
      } while ((column_ - 1) % kTabSpacing != 0);
      break;
    case kLineFeed:
    case kCarriageReturn:
      NextRow();
      break;
    case kFormFeed:
      Clear();
      break;
    case kCursorRight:
      CursorRight();
      break;
    case kCursorLeft:
      CursorLeft();
      break;
    default:
      Put(byte);
      break;
  }
}

void TextScreen::WriteText(std::string_view bytes) {
  while (!bytes.empty()) {
    std::size_t run = GlyphRun(bytes, static_cast<std::size_t>(width_ - column_ + 1));
    if (run == 0) {
      WriteByte(static_cast<std::uint8_t>(bytes.front()));
      bytes.remove_prefix(1);
      continue;
    }
    PutRun(bytes.substr(0, run));
    bytes.remove_prefix(run);
  }
}

void TextScreen::PutGlyphs(std::string_view glyphs) {
  while (!glyphs.empty()) {
    const std::size_t run = std::min(glyphs.size(), static_cast<std::size_t>(width_ - column_ + 1));
    PutRun(glyphs.substr(0, run));
    glyphs.remove_prefix(run);
  }
}

// As Put for each glyph: the caller keeps the run within the row.
void TextScreen::PutRun(std::string_view glyphs) {
  std::memcpy(&cells_[Index(row_, column_)], glyphs.data(), glyphs.size());
  view_.ShownRun(row_, column_, glyphs);
  int last = column_ + static_cast<int>(glyphs.size()) - 1;
  if (last < width_) {
    column_ = last + 1;
  } else {
    NextRow();
  }
}

void TextScreen::Put(std::uint8_t glyph) {
  cells_[Index(row_, column_)] = glyph;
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
  // Row 25 stays out of the ring: only rows 1 to 24 move.
  top_ = (top_ + 1) % kTextRows;
  auto new_row = cells_.begin() + static_cast<std::ptrdiff_t>(Index(kTextRows, 1));
  std::fill(new_row, new_row + width_, kBlank);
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
  top_ = 0;
  row_ = 1;
  column_ = 1;
  view_.Cleared();
}

void TextScreen::Beep() { view_.Beeped(); }

void TextScreen::Flush() { view_.Flush(); }

}  // namespace brambler
