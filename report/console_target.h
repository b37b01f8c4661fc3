#pragma once

#include <cstdint>
#include <string_view>

#include "platform/text_screen.h"
#include "report/print_target.h"

namespace brambler {

// The Console and the screen device "SCRN:": one screen, one cursor, so both
// are this one target.
class ConsoleTarget : public PrintTarget {
 public:
  explicit ConsoleTarget(TextScreen& screen) : screen_(screen) {}

  void WriteChar(std::uint8_t byte) override { screen_.WriteByte(byte); }
  int CurrentColumn() const override { return screen_.Column(); }
  int LineWidth() const override { return screen_.Width(); }
  void EndLine() override;
  void WriteChars(std::string_view text) override { screen_.WriteText(text); }
  void WritePrinting(std::string_view text) override { screen_.PutGlyphs(text); }

 private:
  TextScreen& screen_;
};

}  // namespace brambler
