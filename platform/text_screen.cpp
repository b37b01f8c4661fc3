#include "platform/text_screen.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/blank_row.h"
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
    : width_(width), view_(view), cells_(static_cast<std::size_t>(kRows * width), kBlank) {
  ring_end_ = cells_.data() + kTextRows * width_;
  FollowRow(0);
}

// The view outlives the screen: what it has not heard of yet still reaches it.
TextScreen::~TextScreen() { ShowPlain(); }

std::uint8_t TextScreen::CellAt(int row, int column) const {
  if (row < 1 || row > kRows || column < 1 || column > width_) return kBlank;
  return cells_[Index(Top(), row, column)];
}

int TextScreen::Top() const {
  const int top = static_cast<int>((row_cells_ - cells_.data()) / width_) - (row_ - 1);
  return top < 0 ? top + kTextRows : top;
}

std::size_t TextScreen::Index(int top, int row, int column) const {
  // top and the row are each below kTextRows: one subtraction turns the ring.
  int stored = row == kRows ? kRows - 1 : top + row - 1;
  if (row != kRows && stored >= kTextRows) stored -= kTextRows;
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
  ShowPlain();
  std::memcpy(row_cells_ + column_ - 1, glyphs.data(), glyphs.size());
  view_.ShownRun(row_, column_, glyphs);
  MovePast(glyphs.size());
}

// The plain runs put since the view last heard anything lie side by side in
// the cursor's row, up to the cursor (past the row's end when they filled it).
void TextScreen::ShowPlainRuns() {
  const int from = plain_from_;
  plain_from_ = column_;
  view_.ShownPlainRun(row_, from,
                      std::string_view(reinterpret_cast<const char*>(row_cells_ + from - 1),
                                       static_cast<std::size_t>(column_ - from)));
}

// The cursor past glyphs just put from it within the row: at the row's end,
// on to the next row as Put goes.
void TextScreen::MovePast(std::size_t glyphs) {
  int last = column_ + static_cast<int>(glyphs) - 1;
  if (last < width_) {
    MoveTo(last + 1);
  } else {
    NextRow();
  }
}

// Out of line: the row's end is the rarer way, and a caller that jumps here
// needs no registers of its own.
[[gnu::noinline]] void TextScreen::PutItemEndingRow(std::uint64_t head, std::size_t size) {
  PutItemCells(head, size);
  column_ += static_cast<int>(size);
  if (width_ == 80) {
    MoveToNextRow(80);
    return;
  }
  MoveToNextRowOfAnyWidth();
}

// An item of fewer than four bytes or more than sixteen.
void TextScreen::PutItemText(std::uint8_t* at, std::uint64_t head, std::size_t size) {
  if (size < sizeof head) {
    for (std::size_t i = 0; i < size; ++i) at[i] = static_cast<std::uint8_t>(head >> (8 * i));
    return;
  }
  for (std::size_t i = sizeof head; i < size; i += sizeof head) {
    PutLowFirst(at + std::min(i, size - sizeof head), kBlankWord);
  }
  PutLowFirst(at, head);
}

void TextScreen::Put(std::uint8_t glyph) {
  ShowPlain();
  row_cells_[column_ - 1] = glyph;
  view_.Shown(row_, column_, glyph);
  if (column_ < width_) {
    MoveTo(column_ + 1);
  } else {
    NextRow();
  }
}

// Nearly every screen is 80 wide: of a width the compiler knows, blanking
// a row is a few stores, not a call that would keep registers over it.
void TextScreen::NextRow() {
  if (width_ == 80) {
    MoveToNextRow(80);
    return;
  }
  MoveToNextRowOfAnyWidth();
}

[[gnu::noinline]] void TextScreen::MoveToNextRowOfAnyWidth() { MoveToNextRow(width_); }

// width is width_.
[[gnu::always_inline]] inline void TextScreen::MoveToNextRow(int width) {
  const int row = row_;
  const int from = plain_from_;
  const std::string_view plain(reinterpret_cast<const char*>(row_cells_ + from - 1),
                               static_cast<std::size_t>(column_ - from));
  // The ring's next row, the first after its last; from row 24, the row that
  // showed row 1.
  row_cells_ += width;
  if (row_cells_ == ring_end_) row_cells_ = cells_.data();
  MoveTo(1);
  const bool scrolled = row >= kTextRows;
  if (scrolled) {
    // Row 25 stays out of the ring: only rows 1 to 24 move, and the row that
    // showed row 1 comes back blank as row 24.
    BlankRow(row_cells_, width);
    ++scroll_count_;
  } else {
    row_ = row + 1;
  }
  // The end of every row of echoes has plain runs to show: the view hears
  // of them with the move.
  if (plain.empty()) {
    view_.NextRow(scrolled);
  } else {
    view_.ShownPlainRunThenNextRow(row, from, plain, scrolled);
  }
}

void TextScreen::CursorRight() {
  ShowPlain();
  if (column_ < width_) {
    MoveTo(column_ + 1);
    view_.CursorMoved(row_, column_);
  } else {
    NextRow();
  }
}

void TextScreen::CursorLeft() {
  ShowPlain();
  if (column_ > 1) {
    MoveTo(column_ - 1);
  } else if (row_ > 1) {
    const int top = Top();
    --row_;
    FollowRow(top);
    MoveTo(width_);
  } else {
    return;
  }
  view_.CursorMoved(row_, column_);
}

void TextScreen::SetCursor(int row, int column) {
  ShowPlain();
  const int top = Top();
  // Printed text never reaches row 25, so neither may the cursor.
  row_ = std::clamp(row, 1, kTextRows);
  MoveTo(std::clamp(column, 1, width_));
  FollowRow(top);
  view_.CursorMoved(row_, column_);
}

void TextScreen::Clear() {
  ShowPlain();
  std::fill(cells_.begin(), cells_.end(), kBlank);
  row_ = 1;
  MoveTo(1);
  FollowRow(0);
  view_.Cleared();
}

void TextScreen::Beep() {
  ShowPlain();
  view_.Beeped();
}

void TextScreen::Flush() {
  ShowPlain();
  view_.Flush();
}

}  // namespace brambler
