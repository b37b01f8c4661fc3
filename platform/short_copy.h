#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace brambler {

// A copy of a few bytes in two loads and two stores that may overlap, for
// the short runs the screen passes along (an echoed number, a zone of
// blanks, most rows of echoes), where calling memcpy costs more than the
// copy; runs of more than 64 bytes go to memcpy.
inline void CopyShort(void* to, const void* from, std::size_t size) {
  auto* out = static_cast<unsigned char*>(to);
  const auto* in = static_cast<const unsigned char*>(from);
  // The first and the last kWord bytes of the part from skip to size - skip.
  auto pair = [&](auto word, std::size_t skip = 0) {
    constexpr std::size_t kWord = sizeof word;
    std::memcpy(&word, in + skip, kWord);
    decltype(word) last;
    std::memcpy(&last, in + size - skip - kWord, kWord);
    std::memcpy(out + skip, &word, kWord);
    std::memcpy(out + size - skip - kWord, &last, kWord);
  };
  struct Sixteen {
    std::uint64_t low, high;
  };
  if (size > 64) {
    std::memcpy(out, in, size);
  } else if (size >= 32) {
    pair(Sixteen{});
    pair(Sixteen{}, 16);
  } else if (size >= 16) {
    pair(Sixteen{});
  } else if (size >= 8) {
    pair(std::uint64_t{});
  } else if (size >= 4) {
    pair(std::uint32_t{});
  } else {
    for (std::size_t i = 0; i < size; ++i) out[i] = in[i];
  }
}

// A word's bytes at to, the lowest first, whatever the byte order.
template <typename Word>
inline void PutLowFirst(void* to, Word word) {
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(to, &word, sizeof word);
  } else {
    auto* out = static_cast<unsigned char*>(to);
    for (std::size_t i = 0; i < sizeof word; ++i)
      out[i] = static_cast<unsigned char>(word >> (8 * i));
  }
}

}  // namespace brambler
