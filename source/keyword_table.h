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
  static constexpr int kLetters = 26;
  static constexpr int kPairs = kLetters * kLetters;

  void LoadPairIndex();

  std::array<std::string_view, kSentinel + 1> entries_{};
  std::array<std::int16_t, kLetters> letter_index_{};
  // The entries of each pair of first two letters, in table order: a search
  // compares only the few keywords that can match at all.
  std::array<std::uint8_t, kPairs + 1> pair_start_{};
  std::array<std::uint8_t, kKeywordCount> pair_entries_{};
};

}  // namespace brambler
