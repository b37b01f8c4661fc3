/*
 * Reads one line from the keyboard with editing, and shows it on the text screen as it changes.
 * ReadConsoleLine writes the prompt, notes where the answer starts and hands keys to HandleKey
 * until Enter; Finish then leaves the cursor below the answer. An edit changes line_ and cursor_
 * first, then Redraw paints the cells that may differ. Screen places are worked out from an index
 * into line_, so wrapping and scrolling need no bookkeeping. While live_ is false nothing of the
 * answer is painted until Enter or a break shows it whole.
 */
#include "run/keyboard_line.h"

#include <algorithm>
#include <initializer_list>

#include "platform/key_codes.h"
#include "run/break_request.h"

namespace brambler {
namespace {

constexpr int kTabColumns = 8;

bool IsOneOf(int key, std::initializer_list<int> keys) {
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// Negative keys and those from kNoCharacter up are stopped here, before HandleKey's default case
// would narrow them to a byte and type them.
bool OnlyBeeps(int key) {
  return IsOneOf(key, {keys::kWordLeft, keys::kWordRight, keys::kCtrlEnter, keys::kHome,
                       keys::kCtrlHome, keys::kUp, keys::kDown, KeySource::kNoCharacter}) ||
         key < 0 || key > KeySource::kNoCharacter;
}

// Backspace, Delete and Tab are not among these, so insert mode outlasts them.
bool EndsInsert(int key) {
  return IsOneOf(key, {keys::kEnter, keys::kLeft, keys::kRight, keys::kEnd, keys::kCut,
                       keys::kEscape, keys::kBreak});
}

// The terminal is raw only while a line is read, also when a break ends it.
class LineScope {
 public:
  explicit LineScope(KeySource& keys) : keys_(keys) { keys_.BeginLine(); }
  ~LineScope() { keys_.EndLine(); }

 private:
  KeySource& keys_;
};

}  // namespace

KeyboardLine::KeyboardLine(TextScreen& screen, KeySource& keys) : screen_(screen), keys_(keys) {}

std::string KeyboardLine::ReadConsoleLine(std::string_view prompt) {
  for (const char c : prompt) screen_.WriteByte(static_cast<std::uint8_t>(c));
  line_.clear();
  cursor_ = 0;
  insert_ = false;
  live_ = keys_.Live();
  // Taken after the prompt, which may itself wrap or scroll: this is the place of index 0.
  start_row_ = screen_.Row();
  start_column_ = screen_.Column();
  start_scroll_ = screen_.ScrollCount();
  LineScope scope(keys_);
  for (;;) {
    screen_.Flush();
    const int key = keys_.NextKey();
    if (key == keys::kEnter) break;
    HandleKey(key);
  }
  Finish();
  return line_;
}

void KeyboardLine::HandleKey(int key) {
  if (EndsInsert(key)) insert_ = false;
  if (OnlyBeeps(key)) {
    screen_.Beep();
    return;
  }
  switch (key) {
    case keys::kBreak:
      // Break throws, so control does not run on into the backspace case.
      Break();
    case keys::kBackspace:
      if (cursor_ > 0) Erase(cursor_ - 1);
      return;
    case keys::kDelete:
      if (cursor_ < line_.size()) Erase(cursor_);
      return;
    case keys::kLeft:
      if (cursor_ > 0) MoveCursor(cursor_ - 1);
      return;
    case keys::kRight:
      if (cursor_ < line_.size()) MoveCursor(cursor_ + 1);
      return;
    case keys::kEnd:
      MoveCursor(line_.size());
      return;
    case keys::kCut:
      Cut(cursor_);
      return;
    case keys::kEscape:
      Cut(0);
      return;
    case keys::kInsert:
      insert_ = !insert_;
      return;
    case keys::kTab:
      Tab();
      return;
    default:
      Type(static_cast<std::uint8_t>(key));
  }
}

bool KeyboardLine::Type(std::uint8_t glyph) {
  const std::size_t at = cursor_;
  const std::size_t old_size = line_.size();
  // Overwriting adds nothing, so it still works in a full line; only a glyph that would lengthen
  // the line is refused.
  const bool grows = insert_ || at == old_size;
  if (grows && old_size >= kLimit) {
    screen_.Beep();
    return false;
  }
  if (insert_) {
    line_.insert(at, 1, static_cast<char>(glyph));
  } else if (at < old_size) {
    line_[at] = static_cast<char>(glyph);
  } else {
    line_.push_back(static_cast<char>(glyph));
  }
  ++cursor_;
  // An insertion shifts all that follows, so the rest is painted too; otherwise one cell is
  // enough.
  Redraw(at, old_size, insert_ ? std::string::npos : at + 1);
  return true;
}

void KeyboardLine::Tab() {
  // Blanks are typed, at least one, until the cursor's column is a multiple of 8: from column 9 it
  // takes seven to reach 16. They overwrite text unless insert mode is on, and a full line ends
  // them.
  do {
    if (!Type(' ')) return;
  } while (SpotOf(cursor_).column % kTabColumns != 0);
}

void KeyboardLine::Erase(std::size_t at) {
  const std::size_t old_size = line_.size();
  line_.erase(at, 1);
  cursor_ = at;
  Redraw(at, old_size);
}

void KeyboardLine::Cut(std::size_t at) {
  const std::size_t old_size = line_.size();
  line_.resize(at);
  cursor_ = at;
  Redraw(at, old_size);
}

void KeyboardLine::MoveCursor(std::size_t to) {
  cursor_ = to;
  MoveTo(cursor_);
}

void KeyboardLine::Break() {
  // Redraw does nothing while live_ is false, so it is set first; the answer held back is then
  // painted whole.
  if (!live_) {
    live_ = true;
    Redraw(0, 0);
  }
  for (const char c : std::string_view("*Break*")) screen_.Put(static_cast<std::uint8_t>(c));
  screen_.NextRow();
  screen_.Flush();
  throw BreakRequest{};
}

// The next row is taken below the line's end, wherever the cursor stood in it,
// so that what follows never writes over a wrapped answer.
void KeyboardLine::Finish() {
  if (!live_) {
    live_ = true;
    Redraw(0, 0);
  }
  MoveTo(line_.size());
  screen_.NextRow();
}

KeyboardLine::Spot KeyboardLine::SpotOf(std::size_t index) const {
  const long width = screen_.Width();
  const long offset = start_column_ - 1 + static_cast<long>(index);
  // With 80 columns and a start at column 9, index 75 has offset 83: one row down, column 4. Each
  // scroll since the start lifts the row by one, so it can fall below 1.
  const long row = start_row_ - (screen_.ScrollCount() - start_scroll_) + offset / width;
  return {row, static_cast<int>(offset % width) + 1};
}

void KeyboardLine::MoveTo(std::size_t index) {
  if (!live_) return;
  const Spot spot = SpotOf(index);
  // For a place scrolled off the top or below the text rows the cursor stays where it is.
  if (spot.row >= 1 && spot.row <= TextScreen::kTextRows) {
    screen_.SetCursor(static_cast<int>(spot.row), spot.column);
  }
}

// Paints the cells from from up to, but not including, to. old_size is the length before the edit:
// cells past the new end get blanks, so cutting five characters to none paints five. Cells above
// the screen are skipped, since MoveTo could not reach them and their glyphs would land elsewhere.
void KeyboardLine::Redraw(std::size_t from, std::size_t old_size, std::size_t to) {
  if (!live_) return;
  const std::size_t end = std::max(line_.size(), old_size);
  while (from < end && SpotOf(from).row < 1) ++from;
  MoveTo(from);
  for (std::size_t i = from; i < std::min(to, end); ++i) {
    screen_.Put(i < line_.size() ? static_cast<std::uint8_t>(line_[i]) : ' ');
  }
  // Worked out afresh, as the painting may have scrolled the screen.
  MoveTo(cursor_);
}

}  // namespace brambler
