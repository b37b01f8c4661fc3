#pragma once

#include <cstdint>
#include <vector>

#include "platform/text_screen.h"
#include "report/console_target.h"
#include "source/token_sink.h"

namespace brambler {

// The running echo of scanned line numbers, in the console's print zones:
// PrintNumber on the console with a comma. A whole number, which a line
// number nearly always is, is spelled out and put into the screen's row at
// once, its place worked out beforehand for every column.
class ConsoleEcho : public LineNumberEcho {
 public:
  explicit ConsoleEcho(TextScreen& screen);
  void Echo(float line_number) override;
  void EchoPlain(long line_number) override;

 private:
  // What the echo of a whole number does at a column: the glyphs it puts in
  // the row (0: the general path prints it), whether it starts the next row
  // first and whether the comma then ends the row.
  // Four bytes, so that a step is found by a scaled index.
  struct alignas(4) Step {
    std::uint8_t glyphs = 0;
    bool next_row_first = false;
    bool ends_row = false;
  };
  static constexpr int kMostDigits = 7;
  // An echo's first eight characters: the sign's place (blank), the digits,
  // blanks behind them; the first in the lowest byte.
  struct Spelling {
    std::uint64_t text;
    int digits;
  };

  static Spelling SpellWhole(std::uint32_t whole);
  Spelling Spell(std::uint32_t whole);
  bool EchoWhole(std::uint32_t magnitude, bool negative);
  void PutOnNextRow(std::uint64_t head, const Step& step);
  void PrintGeneral(float line_number);
  const Step& StepAt(int column, int digits) const {
    return steps_[static_cast<std::size_t>(column * (kMostDigits + 1) + digits)];
  }

  TextScreen& screen_;
  ConsoleTarget console_;
  std::vector<Step> steps_;  // by column, then by count of digits
  // The thousands of the number spelled last, which the next one nearly
  // always shares (number 0 when none is kept): their spelling, the place
  // of the last three digits behind them and the count of digits with them.
  struct Thousands {
    std::uint32_t number = 0;
    std::uint64_t text = 0;
    int last_shift = 0;
    int digits = 0;
  };
  Thousands thousands_;
};

}  // namespace brambler
