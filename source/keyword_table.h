#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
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

  // What a keyword does to the scan besides being skipped; kName where no
  // keyword stands. A name, DATA and REM last, so that one compare tells them
  // from the keywords that only change the scan.
  enum class Effect : std::uint8_t { kSkip, kReference, kErase, kName, kData, kRem };

  // The entry that stands in line at at, whose byte is a letter "A".."Z", its
  // length and its effect: the scanner's search, which steps on by the
  // length at once and is told what to do without a look-up of the entry.
  struct Match {
    int entry;  // kNone when there is none
    std::size_t length;
    Effect effect;
  };
  // With room_past, the line has two bytes past its end that may be read.
  template <bool kRoomPast = false>
  Match MatchLetterAt(std::string_view line, std::size_t at) const {
    return MatchLetterAt<kRoomPast>(line, at, PairAt(line.data() + at));
  }
  // The same, with the pair PairAt gives at at.
  template <bool kRoomPast = false>
  Match MatchLetterAt(std::string_view line, std::size_t at, std::size_t pair) const {
    // The bytes past the line's end (without room_past the byte at its end,
    // which may be read, for the second and third past it) can only let
    // through what the search rejects, as no keyword fits there.
    const int first = pair_first_[pair];
    // The third byte rules out most names whose pair begins a keyword, in
    // the same test as those whose pair begins none.
    const std::size_t third_at = kRoomPast ? at + 2 : std::min(at + 2, line.size());
    const unsigned third = static_cast<unsigned char>(line.data()[third_at]);
    if (((third_bytes_[first] >> (third % 64)) & 1) == 0) [[likely]]
      return {kNone, 0, Effect::kName};
    const Candidate& found = SearchPair<kRoomPast>(line, at, first);
    return {found.entry, found.length, found.effect};
  }

  std::string_view Entry(int number) const { return entries_[number]; }

  // The two bytes from bytes as one number, the first in its low byte: a
  // pair's place in the search, from one load.
  static std::size_t PairAt(const char* bytes) {
    std::uint16_t pair;
    std::memcpy(&pair, bytes, sizeof pair);
    if constexpr (std::endian::native == std::endian::big) pair = (pair >> 8) | (pair << 8);
    return pair;
  }

 private:
  // A pair's place is its two bytes as one load of both gives them on a
  // little-endian processor, the second byte's row and the first's column:
  // no byte is moved to make it, and a first byte that is no letter finds
  // an empty place.
  static constexpr int kPairs = 256 * 256;
  // One load compares this much of a keyword; only RANDOMIZE is longer, and
  // none is longer than two loads.
  static constexpr std::size_t kWordBytes = 8;

  void LoadKeywordTable();
  void LoadPairIndex();
  struct Candidate;
  // In this header, so that both of the scanner's copies of its loop take
  // the search inline: called, it saved and moved the scan's registers.
  template <bool kRoomPast = false>
  [[gnu::always_inline]] const Candidate& SearchPair(std::string_view line, std::size_t at,
                                                     int first) const;
  static std::uint64_t WordAt(std::string_view line, std::size_t at);
  static std::size_t PairOf(char first, char second) {
    return static_cast<unsigned char>(second) * std::size_t{256} +
           static_cast<unsigned char>(first);
  }

  std::array<std::string_view, kSentinel + 1> entries_{};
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
    Effect effect;
  };
  // Slot 0 is left unused (kNoCandidates), then every keyword and each
  // pair's end (94 pairs).
  static constexpr int kCandidateSlots = 1 + kKeywordCount + 94;
  std::array<Candidate, kCandidateSlots> candidates_{};
  // By a run's first slot, the third bytes its keywords can have, by their
  // low six bits (all, for a keyword of two); kNoCandidates' is empty.
  std::array<std::uint64_t, kCandidateSlots> third_bytes_{};
};

// The line's bytes from at, zero-padded to eight: no keyword holds a zero
// byte, so a keyword that runs past the line's end never matches.
inline std::uint64_t KeywordTable::WordAt(std::string_view line, std::size_t at) {
  std::uint64_t word = 0;
  const std::size_t left = line.size() - at;
  // One load where eight bytes remain, as they mostly do; near the end of a
  // line of eight or more, of its last eight, shifted.
  if (left >= sizeof word) {
    std::memcpy(&word, line.data() + at, sizeof word);
  } else if (line.size() >= sizeof word) {
    std::memcpy(&word, line.data() + line.size() - sizeof word, sizeof word);
    std::size_t rest = left;
#if defined(__GNUC__)
    // Found here from the bytes left: the line's part of it was made before
    // the scan and kept on the stack.
    asm("" : "+r"(rest));
#endif
    const std::size_t before = 8 * (sizeof word - rest);
    word = std::endian::native == std::endian::little ? word >> before : word << before;
  } else {
    // A byte at a time: a copy of a length not known would be a call.
    for (std::size_t byte = 0; byte < left; ++byte) {
      const std::size_t shift =
          std::endian::native == std::endian::little ? 8 * byte : 8 * (sizeof word - 1 - byte);
      word |= std::uint64_t{static_cast<unsigned char>(line[at + byte])} << shift;
    }
  }
  return word;
}

// The first entry of the run's candidates that stands in the line at at; the
// run's end matches every word and gives kNone.
// With room past the line's end, the word is read whole and a keyword that
// runs past the end is passed over when it matches, not kept from matching.
template <bool kRoomPast>
inline const KeywordTable::Candidate& KeywordTable::SearchPair(std::string_view line,
                                                               std::size_t at, int first) const {
  std::uint64_t word;
  if constexpr (kRoomPast) {
    std::memcpy(&word, line.data() + at, sizeof word);
  } else {
    word = WordAt(line, at);
  }
  // The inner loop needs only the word and the candidate: the scan around
  // it then keeps its own values in registers.
  for (const Candidate* candidate = &candidates_[first];; ++candidate) {
    while ((word & candidate->mask) != candidate->word) ++candidate;
    const std::size_t end = at + candidate->length;
    if (kRoomPast && end > line.size()) continue;
    if (candidate->length <= kWordBytes) return *candidate;
    if (end <= line.size() && WordAt(line, end - kWordBytes) == candidate->tail) return *candidate;
  }
}

}  // namespace brambler
