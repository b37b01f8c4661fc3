#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace brambler {

// The BASIC keywords the scanner recognises and drops, grouped by initial
// letter, with the number of each letter's first entry.
class KeywordTable {
 public:
  static constexpr int kKeywordCount = 157;
  static constexpr int kSentinel = 158;  // entry "\", after every letter
  static constexpr int kNone = 0;        // entry 0 is never used

  KeywordTable() { LoadKeywordTable(); }

  void LoadKeywordTable();
  // The number of the entry that stands in line at position (counted from 1)
  // with all its characters inside the line, searched in the group of letter
  // ("A".."Z"); kNone when there is none.
  int FindKeyword(std::string_view line, int position, char letter) const;

  std::string_view Entry(int number) const { return entries_[number]; }
  int LetterIndex(char letter) const { return letter_index_[letter - 'A']; }

 private:
  std::array<std::string_view, kSentinel + 1> entries_{};
  std::array<std::int16_t, 26> letter_index_{};
};

}  // namespace brambler
