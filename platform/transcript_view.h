#pragma once

#include <cstdint>
#include <string_view>

#include "platform/buffered_output.h"
#include "platform/screen_view.h"

namespace brambler {

// The screen as a plain text stream, for a standard output that is not a
// terminal: each shown character as its code page 437 symbol in UTF-8, as on
// the screen, so a transcript is valid UTF-8 and carries no control sequence;
// LF per next row, a form feed per clear, BEL per beep are its only control
// bytes. Cursor moves are not shown.
class TranscriptView : public ScreenView {
 public:
  explicit TranscriptView(int fd) : out_(fd) {}
  ~TranscriptView() override;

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
  BufferedOutput out_;
};

}  // namespace brambler
