#pragma once

#include <array>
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
  // first and whether the comma then ends the row; and which of the screen's
  // short ways takes the item, if one does.
  // Four bytes, so that a step is found by a scaled index.
  enum class Way : std::uint8_t { kNone, kWithin, kEndingRow };
  struct alignas(4) Step {
    std::uint8_t glyphs = 0;
    bool next_row_first = false;
    bool ends_row = false;
    Way way = Way::kNone;
  };
  static constexpr int kMostDigits = 7;
  // An echo's first eight characters: the sign's place (blank), the digits,
  // blanks behind them; the first in the lowest byte.
  struct Spelling {
    std::uint64_t text;
    int digits;
  };

  // The spelling of the leading digits of the numbers from first on, the
  // others to follow: the first digits as a Spelling's text, what the next
  // digits' bytes are multiplied by to go behind them, the count of digits
  // of a whole number. A count of 0 has no step: the general path.
  struct Prefix {
    std::uint64_t first = kWholeLimit;
    std::uint64_t text = 0;
    std::uint64_t scale = 0;
    std::size_t digits = 0;
  };
  // Whole numbers below this print as their digits, seven at most.
  static constexpr std::uint64_t kWholeLimit = 10000000;

  static Spelling SpellWhole(std::uint32_t whole);
  static Prefix SpellPrefix(std::uint32_t leading, std::uint32_t unit, int digits_behind);
  bool FollowHundreds(unsigned long whole);
  // Whether whole shares the hundreds kept, once they follow it if they can.
  bool KeepsHundreds(unsigned long whole) {
    return whole - hundreds_.first < 100 || FollowHundreds(whole);
  }
  // The text of whole, which KeepsHundreds.
  std::uint64_t KeptSpelling(unsigned long whole) const {
    return hundreds_.text | pairs_[whole - hundreds_.first] * hundreds_.scale;
  }
  Spelling Spell(std::uint32_t whole);
  bool EchoWhole(std::uint32_t magnitude, bool negative);
  void EchoPlainOther(long line_number);
  void PutOnNextRow(std::uint64_t head, const Step& step);
  void PrintGeneral(float line_number);
  Step StepAt(int column, std::size_t digits) const {
    return steps_[static_cast<std::size_t>(column) * (kMostDigits + 1) + digits];
  }

  TextScreen& screen_;
  ConsoleTarget console_;
  std::vector<Step> steps_;  // by column, then by count of digits
  // The thousands and the hundreds of the number spelled last, which the
  // next one nearly always shares: the hundreds are spelled from the
  // thousands when they move on, and only the last two digits for each echo.
  Prefix thousands_;
  Prefix hundreds_;
  // The two digits of every number below 100, the first in the lowest byte:
  // kept beside the rest, which is found from the same register.
  std::array<std::uint16_t, 100> pairs_;
};

}  // namespace brambler
