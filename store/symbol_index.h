#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace brambler {

// Finds a known symbol by its key without walking its chain: an open
// addressing table whose slots carry the key's first eight bytes, so that most
// probes decide without reading the key itself. Names and number-like keys
// are told apart, as a long number-like token can leave a key that reads like
// a name.
class SymbolIndex {
 public:
  static constexpr std::uint32_t kNotFound = UINT32_MAX;

  SymbolIndex();
  void Clear();
  // The symbol filed under key, or kNotFound.
  std::uint32_t Find(std::string_view key, bool name) const;
  // The key's bytes must stay in place while the index holds them.
  void Insert(std::string_view key, bool name, std::uint32_t symbol);

 private:
  struct Slot {
    std::uint64_t head = 0;  // the first eight bytes, zero-padded
    const char* text = nullptr;
    std::uint32_t symbol = kNotFound;
    std::uint16_t length = 0;
    bool name = false;
  };

  std::size_t Probe(std::string_view key, bool name, std::uint64_t head) const;
  void Grow();

  std::vector<Slot> slots_;
  std::size_t mask_ = 0;
  std::size_t count_ = 0;
};

}  // namespace brambler
