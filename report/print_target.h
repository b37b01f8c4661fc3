#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace brambler {

// A destination of print statements: the console, the screen device, a
// printer port or a disk file. Each knows its width, its print position and
// its own automatic new line.
class PrintTarget {
 public:
  static constexpr int kNoLimit = 255;

  virtual ~PrintTarget() = default;
  virtual void WriteChar(std::uint8_t byte) = 0;
  virtual int CurrentColumn() const = 0;  // from 1
  virtual int LineWidth() const = 0;      // kNoLimit: no fit test, no automatic new line
  // The target's own line end: the next row on the screen, 13 10 elsewhere.
  virtual void EndLine() = 0;
  // Every byte of text through WriteChar; a target may do it faster.
  virtual void WriteChars(std::string_view text) {
    for (char c : text) WriteChar(static_cast<std::uint8_t>(c));
  }
  // Bytes of 32 and above only: a target need not look at each.
  virtual void WritePrinting(std::string_view text) { WriteChars(text); }
  // The text and the line end: a target whose line end starts the count of
  // columns afresh need not follow the text's.
  virtual void WriteLine(std::string_view text) {
    WriteChars(text);
    EndLine();
  }
  // Room for lines laid out by the caller, each ended by 13 10 there, so that
  // ending a line takes no call; handed back by EndLinesInRoom at the byte
  // past the last line before anything else is written, where any line was
  // laid out. Empty where the target has none at hand: the lines then go
  // by WriteLine; with no bytes at all (no data) where it will never have any.
  virtual std::span<char> LinesRoom() { return {}; }
  virtual void EndLinesInRoom(char* /*end*/) {}
};

// Where nothing is to be printed: takes every byte and keeps none.
class NullTarget : public PrintTarget {
 public:
  void WriteChar(std::uint8_t) override {}
  int CurrentColumn() const override { return 1; }
  int LineWidth() const override { return kNoLimit; }
  void EndLine() override {}
};

}  // namespace brambler
