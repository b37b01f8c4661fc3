#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace brambler {

// The bits of a word loaded from memory that hold its first size bytes,
// for each size from 0 to 8.
constexpr std::array<std::uint64_t, sizeof(std::uint64_t) + 1> HeadMaskTable() {
  std::array<std::uint64_t, sizeof(std::uint64_t) + 1> masks{};
  for (std::size_t size = 1; size < masks.size(); ++size) {
    const std::uint64_t ones = ~std::uint64_t{0} >> (64 - 8 * size);
    masks[size] = std::endian::native == std::endian::little ? ones : ones << (64 - 8 * size);
  }
  return masks;
}

// What is worked out of a key once per token to find its symbol: its first
// eight bytes, zero-padded, and its hash, in which kind tells names from
// number-like keys, as both may have the same text. The hash is the whole
// product, whose high bits are the best mixed: a table takes its place from
// them by one more multiply.
class SymbolHash {
 public:
  struct Key {
    std::uint64_t head;
    std::uint64_t hash;
  };
  // One multiply per eight bytes.
  // Given here so that filing has it inline.
  static Key Hashed(std::string_view key, bool kind) {
    return HashedFrom(HeadOf(key.data(), std::min(key.size(), sizeof(std::uint64_t))), key, kind);
  }
  // The first size bytes (one to eight) of bytes that have room to read
  // eight from their start: one load and a mask, whatever the size, so no
  // guess on the size is made. In the order of memory, as HeadOf gives them
  // on a little-endian machine. masks is the caller's copy of
  // HeadMaskTable(), kept where it is cheap to reach.
  static std::uint64_t HeadWithRoom(
      const char* bytes, std::size_t size,
      const std::array<std::uint64_t, sizeof(std::uint64_t) + 1>& masks) {
    std::uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    return word & masks[size];
  }
  // A key of at most eight bytes whose head is known: no loop over its tail.
  static Key HashedHead(std::uint64_t head, std::size_t size, bool kind) {
    return Key{head, (head ^ (size << 1 | kind)) * kMix};
  }
  // A short key with its length and kind in the bits of one word: one multiply.
  static std::uint64_t HashedWord(std::uint64_t word) { return word * kMix; }
  // The same, where the key's head is known already.
  static Key HashedFrom(std::uint64_t head, std::string_view key, bool kind) {
    const std::size_t size = key.size();
    std::uint64_t hash = (head ^ (size << 1 | kind)) * kMix;
    for (std::size_t at = sizeof hash; at < size; at += sizeof hash) {
      const std::size_t part = std::min(size - at, sizeof hash);
      hash = (std::rotl(hash, 29) ^ HeadOf(key.data() + at, part)) * kMix;
    }
    return Key{head, hash};
  }

  // The first size bytes (at most eight) of a key, zero-padded, by loads
  // that may overlap rather than one per byte: keys are short.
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

 private:
  static constexpr std::uint64_t kMix = 0x9E3779B97F4A7C15ull;

  static std::uint32_t Load32(const char* bytes) {
    std::uint32_t word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
  }
};

}  // namespace brambler
