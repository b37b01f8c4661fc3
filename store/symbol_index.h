#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace brambler {

// Finds a known symbol by its key without walking its chain: an open
// addressing table whose slots carry the key's first eight bytes, so that most
// probes decide without reading the key itself, and the symbol's last line, so
// that a repeat in one line is dropped without reading its records.
class SymbolIndex {
 public:
  struct Slot {
    std::uint64_t head = 0;  // the key's first eight bytes, zero-padded
    const char* text = nullptr;
    std::uint32_t symbol = kFree;
    std::uint16_t length = 0;
    std::int16_t last_ref_line = 0;
  };

  SymbolIndex();
  void Clear();
  // The slot of a filed key, or nullptr. The store may change the slot's
  // last_ref_line; the slot stays valid until the next Insert.
  Slot* Find(std::string_view key);
  // The key's bytes must stay in place while the index holds them.
  void Insert(std::string_view key, std::uint32_t symbol, std::int16_t ref_line);

 private:
  static constexpr std::uint32_t kFree = UINT32_MAX;

  Slot& Probe(std::string_view key, std::uint64_t head);
  void Grow();

  std::vector<Slot> slots_;
  std::size_t mask_ = 0;
  std::size_t count_ = 0;
};

}  // namespace brambler
