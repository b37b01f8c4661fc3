#pragma once

#include <algorithm>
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
    return FindKeywordAt(line, static_cast<std::size_t>(position - 1), letter);
  }
  // The same, by the index at of the letter in the line.
  int FindKeywordAt(std::string_view line, std::size_t at, char letter) const {
    if (at + 1 >= line.size()) return kNone;
    // Most names share their first two letters with no keyword.
    const int first = pair_first_[PairOf(letter, line[at + 1])];
    if (first == kNoCandidates) return kNone;
    return SearchPair(line, at, first).entry;
  }

  // The entry that stands in line at at, whose byte is a letter "A".."Z", and
  // its length: the scanner's search, which steps on by the length at once.
  struct Match {
    int entry;  // kNone when there is none
    std::size_t length;
  };
  Match MatchLetterAt(std::string_view line, std::size_t at) const {
    // The byte at the line's end, which may be read, stands in for the second
    // and third past it: it can only let through what the search rejects, as
    // no keyword fits there.
    // The letter's code is its distance from "A": no table load, and the
    // distance is taken in the place's constant part.
    const std::size_t pair = static_cast<unsigned char>(line[at]) * std::size_t{256} +
                             static_cast<unsigned char>(line.data()[at + 1]);
    const int first = pair_first_[pair - std::size_t{'A'} * 256];
    // The third byte rules out most names whose pair begins a keyword, in
    // the same test as those whose pair begins none.
    const unsigned third = static_cast<unsigned char>(line.data()[std::min(at + 2, line.size())]);
    if (((third_bytes_[first] >> (third % 64)) & 1) == 0) return {kNone, 0};
    const Candidate& found = SearchPair(line, at, first);
    return {found.entry, found.length};
  }

  std::string_view Entry(int number) const { return entries_[number]; }

 private:
  static constexpr int kLetters = 26;
  // A code of its own for every byte that is no letter: its pairs are empty.
  static constexpr int kCodes = kLetters + 1;
  // The second byte is taken raw: a row of 256 a first letter's code costs
  // no table load for it.
  static constexpr int kPairs = kCodes * 256;
  // One load compares this much of a keyword; only RANDOMIZE is longer, and
  // none is longer than two loads.
  static constexpr std::size_t kWordBytes = 8;

  void LoadKeywordTable();
  void LoadPairIndex();
  struct Candidate;
  const Candidate& SearchPair(std::string_view line, std::size_t at, int first) const;
  int PairOf(char first, char second) const {
    return code_[static_cast<unsigned char>(first)] * 256 + static_cast<unsigned char>(second);
  }

  std::array<std::string_view, kSentinel + 1> entries_{};
  std::array<std::uint8_t, 256> code_{};
  // The entries of each pair of first two letters, in table order and ended
  // by a candidate that matches anything and stands for no entry: a search
  // compares only the few keywords that can match at all, each at one load,
  // and needs no count.
  static constexpr std::uint8_t kNoCandidates = 0;
  std::array<std::uint8_t, kPairs> pair_first_{};
  struct Candidate {
    std::uint64_t word;  // the first eight bytes, zero-padded
    std::uint64_t mask;  // the bytes of word that the keyword fills
    // The last eight bytes of a keyword longer than eight: compared by a
    // load too, so the search calls nothing and keeps the scan's registers.
    std::uint64_t tail;
    std::uint8_t entry;
    std::uint8_t length;
  };
  // Slot 0 is left unused (kNoCandidates), then every keyword and each
  // pair's end (94 pairs).
  static constexpr int kCandidateSlots = 1 + kKeywordCount + 94;
  std::array<Candidate, kCandidateSlots> candidates_{};
  // By a run's first slot, the third bytes its keywords can have, by their
  // low six bits (all, for a keyword of two); kNoCandidates' is empty.
  std::array<std::uint64_t, kCandidateSlots> third_bytes_{};
};

}  // namespace brambler
