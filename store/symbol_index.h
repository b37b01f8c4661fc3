#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace brambler {

// Finds a known symbol by its key without walking its chain: an open
// addressing table of entries of 32 bits, each a symbol's number and, in the
// bits its place in the table does not tell, its key's hash, so that a probe
// seldom looks at a key that is not the one sought. A table of n entries
// holds fewer than n symbols, so a number takes the low log2(n) bits.
class SymbolIndex {
 public:
  static constexpr std::uint32_t kNone = UINT32_MAX;

  // What is worked out of a key once per token: its first eight bytes,
  // zero-padded, and its hash, in which kind tells names from number-like
  // keys, as both may have the same text.
  struct Key {
    std::uint64_t head;
    std::uint32_t hash;
  };
  // One multiply per eight bytes; the product's high half is the best mixed.
  // Given here so that filing has it inline.
  static Key Hashed(std::string_view key, bool kind) {
    return HashedFrom(HeadOf(key.data(), std::min(key.size(), sizeof(std::uint64_t))), key, kind);
  }
  // The same, where the key's head is known already.
  static Key HashedFrom(std::uint64_t head, std::string_view key, bool kind) {
    const std::size_t size = key.size();
    std::uint64_t hash = (head ^ (size << 1 | kind)) * kMix;
    for (std::size_t at = sizeof hash; at < size; at += sizeof hash) {
      const std::size_t part = std::min(size - at, sizeof hash);
      hash = (std::rotl(hash, 29) ^ HeadOf(key.data() + at, part)) * kMix;
    }
    return Key{head, static_cast<std::uint32_t>(hash >> 32)};
  }

  SymbolIndex();
  // Empties the table and makes it large enough for symbols numbered below
  // symbols: the entries keep only part of each hash, so a table is grown
  // by filing its symbols again.
  void Clear(std::size_t symbols = 0);
  // Gives the table's memory back; Find and Insert must not be asked until Clear.
  void Release();
  bool Released() const { return entries_.empty(); }
  // The symbol filed under hash for which is_key(symbol) holds, or kNone.
  template <typename IsKey>
  std::uint32_t Find(std::uint32_t hash, IsKey is_key) const {
    for (std::uint32_t at = hash & mask_;; at = (at + 1) & mask_) {
      const std::uint32_t entry = entries_[at];
      if (entry == kFree) return kNone;
      // Within the mask where the bits above it agree with the hash.
      if ((entry ^ hash) <= mask_ && is_key(entry & mask_)) return entry & mask_;
    }
  }
  // At most three quarters full, so that a probe meets a free entry within
  // a few; and every number is below the mask.
  bool HasRoomFor(std::uint32_t symbol) const {
    return (count_ + 1) * 4 <= entries_.size() * 3 && symbol < mask_;
  }
  // Files symbol, whose key is not filed yet, under hash; HasRoomFor(symbol).
  void Insert(std::uint32_t hash, std::uint32_t symbol);

 private:
  static constexpr std::uint64_t kMix = 0x9E3779B97F4A7C15ull;

  static std::uint32_t Load32(const char* bytes) {
    std::uint32_t word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
  }
  // The first eight bytes of a key, zero-padded, by loads that may overlap
  // rather than one per byte: keys are short.
  static std::uint64_t HeadOf(const char* bytes, std::size_t size) {
    std::uint64_t head = 0;
    // Two loads of four bytes tell a key of four to eight.
    if (size >= 4) {
      head = Load32(bytes) | std::uint64_t{Load32(bytes + size - 4)} << (8 * (size - 4));
    } else if (size > 0) {
      const auto byte = [&](std::size_t at) {
        return std::uint64_t{static_cast<unsigned char>(bytes[at])} << (8 * at);
      };
      head = byte(0) | byte(size / 2) | byte(size - 1);
    }
    return head;
  }

  // An entry is the hash's bits above the mask and the symbol's number in
  // the bits of the mask; a free entry has all bits set, which no symbol's
  // entry has, as every number is below the mask.
  static constexpr std::uint32_t kFree = UINT32_MAX;

  std::vector<std::uint32_t> entries_;
  std::uint32_t mask_ = 0;
  std::size_t count_ = 0;
};

}  // namespace brambler
