// The keyboard line fed with arbitrary key codes, on a 40- or 80-column
// screen, live and piped. Byte 0 picks the width and the prompt's length,
// byte 1 the row the first line begins on; every further byte is a key (255
// stands for a key without a character), and Enter follows the last.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/require.h"
#include "platform/control_bytes.h"
#include "platform/key_codes.h"
#include "platform/key_source.h"
#include "platform/screen_view.h"
#include "platform/text_screen.h"
#include "run/break_request.h"
#include "run/keyboard_line.h"

namespace brambler::fuzz {
namespace {

// Only rows 1 to 24 and the screen's columns may ever be reached.
class BoundedView : public ScreenView {
 public:
  explicit BoundedView(int width) : width_(width) {}
  void Cleared() override {}
  void Shown(int row, int column, std::uint8_t) override { Check(row, column); }
  void NextRow(bool) override {}
  void CursorMoved(int row, int column) override { Check(row, column); }
  void Beeped() override {}
  void Flush() override {}

 private:
  void Check(int row, int column) const {
    Require(row >= 1 && row <= TextScreen::kTextRows, "a row outside 1..24 reached");
    Require(column >= 1 && column <= width_, "a column outside the screen reached");
  }
  int width_;
};

// Hands out the scripted keys; checks the cursor before each one and keeps
// where each line began.
class ScriptedKeys : public KeySource {
 public:
  ScriptedKeys(const std::vector<int>& keys, bool live, const TextScreen& screen)
      : keys_(keys), live_(live), screen_(screen) {}

  int NextKey() override {
    Require(screen_.Row() >= 1 && screen_.Row() <= TextScreen::kTextRows,
            "cursor row off the screen");
    Require(screen_.Column() >= 1 && screen_.Column() <= screen_.Width(),
            "cursor column off the screen");
    return next_ < keys_.size() ? keys_[next_++] : 3;
  }
  bool Live() const override { return live_; }
  void BeginLine() override {
    start_row = screen_.Row();
    start_column = screen_.Column();
    start_scroll = screen_.ScrollCount();
  }
  bool Exhausted() const { return next_ >= keys_.size(); }

  int start_row = 1;
  int start_column = 1;
  long start_scroll = 0;

 private:
  const std::vector<int>& keys_;
  bool live_;
  const TextScreen& screen_;
  std::size_t next_ = 0;
};

// The finished answer stands where it began, and nothing of an earlier,
// longer state of it is left behind it.
void CheckShownLine(const TextScreen& screen, const ScriptedKeys& keys, const std::string& line) {
  const long width = screen.Width();
  const long top = keys.start_row - (screen.ScrollCount() - keys.start_scroll);
  const long first = (top - 1) * width + keys.start_column - 1;  // cell index, may be negative
  const long end = static_cast<long>(TextScreen::kTextRows) * width;
  for (long cell = std::max(first, 0L); cell < end; ++cell) {
    const long index = cell - first;
    const auto row = static_cast<int>(cell / width + 1),
               column = static_cast<int>(cell % width + 1);
    const std::uint8_t wanted =
        index < static_cast<long>(line.size()) ? static_cast<std::uint8_t>(line[index]) : kBlank;
    Require(screen.CellAt(row, column) == wanted, "the screen does not show the answer as taken");
  }
  Require(screen.CellAt(TextScreen::kRows, 1) == kBlank, "row 25 written");
}

std::vector<std::string> ReadLines(const std::vector<int>& keys, bool live, int width,
                                   const std::string& prompt, int first_row) {
  BoundedView view(width);
  TextScreen screen(width, view);
  screen.SetCursor(first_row, 1);
  ScriptedKeys source(keys, live, screen);
  KeyboardLine keyboard(screen, source);
  std::vector<std::string> lines;
  try {
    while (!source.Exhausted()) {
      lines.push_back(keyboard.ReadConsoleLine(prompt));
      Require(lines.back().size() <= KeyboardLine::kLimit, "an answer over 255 characters");
      CheckShownLine(screen, source, lines.back());
    }
  } catch (const BreakRequest&) {
    lines.push_back("*Break*");
  }
  for (int column = 1; column <= width; ++column) {
    Require(screen.CellAt(TextScreen::kRows, column) == kBlank, "row 25 written");
  }
  return lines;
}

}  // namespace
}  // namespace brambler::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace brambler::fuzz;
  if (size < 2) return 0;
  const int width = (data[0] & 1) != 0 ? 40 : 80;
  const std::string prompt(data[0] >> 1, 'P');
  const int first_row = 1 + data[1] % brambler::TextScreen::kTextRows;
  std::vector<int> keys;
  for (std::size_t i = 2; i < size; ++i) {
    keys.push_back(data[i] == 255 ? brambler::KeySource::kNoCharacter : data[i]);
  }
  keys.push_back(brambler::keys::kEnter);
  // Piped keys show only the final text; the answers taken must be the same.
  const auto live = ReadLines(keys, true, width, prompt, first_row);
  const auto piped = ReadLines(keys, false, width, prompt, first_row);
  Require(live == piped, "live and piped keys give other answers");
  return 0;
}
