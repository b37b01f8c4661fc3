#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "store/symbol_texts.h"

namespace brambler {

// Finds a known symbol by its key without walking its chain: an open
// addressing table whose slots carry the key's first eight bytes, so that a
// probe seldom reads the key itself, and the symbol's last line, so that a
// repeat in one line is dropped without reading its records.
class SymbolIndex {
 public:
  struct Slot {
    std::uint64_t head = 0;  // the key's first eight bytes, zero-padded
    std::uint32_t symbol = kFree;
    std::uint16_t length = 0;
    std::int16_t last_ref_line = 0;
  };
  // A key with its head and hash, worked out once for the prefetch and the probe.
  struct Key {
    std::string_view text;
    std::uint64_t head = 0;
    std::uint64_t hash = 0;
  };

  static Key Hashed(std::string_view text);
  // head is the text's first eight bytes, zero-padded, as the caller loaded them.
  static Key Hashed(std::string_view text, std::uint64_t head);

  SymbolIndex();
  void Clear();
  // The slot of a filed key, or nullptr; texts holds the keys of the symbols
  // filed. The store may change the slot's last_ref_line; the slot stays
  // valid until the next Insert.
  Slot* Find(const Key& key, const SymbolTexts& texts);
  void Insert(const Key& key, std::uint32_t symbol, std::int16_t ref_line,
              const SymbolTexts& texts);

 private:
  static constexpr std::uint32_t kFree = UINT32_MAX;

  Slot& Probe(const Key& key, const SymbolTexts& texts);
  void Grow(const SymbolTexts& texts);

  std::vector<Slot> slots_;
  int shift_ = 0;  // the hash's top bits choose the first slot
  std::size_t count_ = 0;
};

}  // namespace brambler
