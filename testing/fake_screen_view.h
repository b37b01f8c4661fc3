#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/screen_view.h"

namespace brambler {

// Records what a screen reported, for tests: every event in order, and a
// transcript of the shown glyphs with "\n" per next row, "\f" per clear and
// "\a" per beep.
class FakeScreenView : public ScreenView {
 public:
  enum class Kind { kCleared, kShown, kNextRow, kCursorMoved, kBeeped, kFlushed };
  struct Event {
    Kind kind;
    int row = 0;
    int column = 0;
    std::uint8_t glyph = 0;
    bool scrolled = false;
    bool operator==(const Event&) const = default;
  };

  void Cleared() override { Record({Kind::kCleared}, '\f'); }
  void Shown(int row, int column, std::uint8_t glyph) override {
    Record({Kind::kShown, row, column, glyph}, static_cast<char>(glyph));
  }
  void NextRow(bool scrolled) override {
    Record({Kind::kNextRow, 0, 0, 0, scrolled}, '\n');
    if (scrolled) ++scrolls;
  }
  void CursorMoved(int row, int column) override {
    events.push_back({Kind::kCursorMoved, row, column});
  }
  void Beeped() override { Record({Kind::kBeeped}, '\a'); }
  void Flush() override {
    events.push_back({Kind::kFlushed});
    ++flushes;
  }

  std::vector<Event> events;
  std::string transcript;
  int scrolls = 0;
  int flushes = 0;

 private:
  void Record(Event event, char mark) {
    events.push_back(event);
    transcript.push_back(mark);
  }
};

}  // namespace brambler
