#pragma once

#include <array>
#include <cstddef>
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

  // The number of the entry that stands in line at position (counted from 1)
  // with all its characters inside the line, searched in the group of letter
  // ("A".."Z"); kNone when there is none.
  int FindKeyword(std::string_view line, int position, char letter) const {
    const auto at = static_cast<std::size_t>(position - 1);
    if (at + 1 >= line.size()) return kNone;
    // Most names share their first two letters with no keyword.
    const int pair = PairOf(letter, line[at + 1]);
    if (pair_start_[pair] == pair_start_[pair + 1]) return kNone;
    return SearchPair(line, at, pair);
  }

  std::string_view Entry(int number) const { return entries_[number]; }

 private:
  static constexpr int kLetters = 26;
  // A code of its own for every byte that is no letter: its pairs are empty.
  static constexpr int kCodes = kLetters + 1;
  static constexpr int kPairs = kCodes * kCodes;
  // One load compares this much of a keyword; only RANDOMIZE is longer.
  static constexpr std::size_t kWordBytes = 8;

  void LoadKeywordTable();
  void LoadPairIndex();
  int SearchPair(std::string_view line, std::size_t at, int pair) const;
  int PairOf(char first, char second) const {
    return code_[static_cast<unsigned char>(first)] * kCodes +
           code_[static_cast<unsigned char>(second)];
  }

  std::array<std::string_view, kSentinel + 1> entries_{};
  std::array<std::uint8_t, 256> code_{};
  // The entries of each pair of first two letters, in table order: a search
  // compares only the few keywords that can match at all, each at one load.
  std::array<std::uint8_t, kPairs + 1> pair_start_{};
  struct Candidate {
    std::uint64_t word;  // the first eight bytes, zero-padded
    std::uint64_t mask;  // the bytes of word that the keyword fills
    std::uint8_t entry;
  };
  std::array<Candidate, kKeywordCount> candidates_{};
};

}  // namespace brambler
