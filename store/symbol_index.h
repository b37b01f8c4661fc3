#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace brambler {

// Finds a known symbol by its key without walking its chain: an open
// addressing table of symbol numbers, each with 32 bits of its key's hash, so
// that a probe seldom looks at a key that is not the one sought.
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
  static Key Hashed(std::string_view key, bool kind);

  SymbolIndex();
  void Clear();
  // Gives the table's memory back; Find must not be asked until Clear.
  void Release();
  bool Released() const { return entries_.empty(); }
  // The symbol filed under hash for which is_key(symbol) holds, or kNone.
  template <typename IsKey>
  std::uint32_t Find(std::uint32_t hash, IsKey is_key) const {
    for (std::uint32_t at = hash & mask_;; at = (at + 1) & mask_) {
      const Entry& entry = entries_[at];
      if (entry.symbol == kNone) return kNone;
      if (entry.hash == hash && is_key(entry.symbol)) return entry.symbol;
    }
  }
  // The key is not filed yet.
  void Insert(std::uint32_t hash, std::uint32_t symbol);

 private:
  struct Entry {
    std::uint32_t symbol = kNone;
    std::uint32_t hash = 0;
  };

  void Place(const Entry& entry);

  std::vector<Entry> entries_;
  std::uint32_t mask_ = 0;
  std::size_t count_ = 0;
};

}  // namespace brambler
