#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/key_source.h"
#include "platform/text_screen.h"

namespace brambler {

// One answer typed at the console, edited with the PC's line keys. The line
// may wrap past the end of a row and scroll the screen; its start is kept so
// that every edit redraws the changed tail in place.
class KeyboardLine {
 public:
  static constexpr std::size_t kLimit = 255;

  KeyboardLine(TextScreen& screen, KeySource& keys);

  // Writes the prompt, reads one line (0 to 255 characters, exactly as typed)
  // and moves to the next row. A break shows "*Break*" and throws
  // BreakRequest.
  std::string ReadConsoleLine(std::string_view prompt);

 private:
  struct Spot {
    long row;
    int column;
  };

  void HandleKey(int key);
  bool Type(std::uint8_t glyph);
  void Tab();
  void Erase(std::size_t at);
  void Cut(std::size_t at);
  void MoveCursor(std::size_t to);
  [[noreturn]] void Break();
  void Finish();

  Spot SpotOf(std::size_t index) const;
  void MoveTo(std::size_t index);
  // Shows the line from `from` up to `to`, blanks what stood behind the line's
  // end up to old_size, and puts the cursor back.
  void Redraw(std::size_t from, std::size_t old_size, std::size_t to = std::string::npos);

  TextScreen& screen_;
  KeySource& keys_;
  std::string line_;
  std::size_t cursor_ = 0;
  bool insert_ = false;
  bool live_ = true;
  int start_row_ = 1;
  int start_column_ = 1;
  long start_scroll_ = 0;
};

}  // namespace brambler
