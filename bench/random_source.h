#pragma once

#include <cstdint>

namespace brambler {

// A small seeded generator whose sequence is the same on every platform, so a
// seed names one program for good (the standard distributions do not promise
// that).
class RandomSource {
 public:
  explicit RandomSource(std::uint64_t seed) : state_(seed) {}

  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }

  // 0 .. bound - 1; bound must be above 0.
  std::uint32_t Below(std::uint32_t bound) {
    return static_cast<std::uint32_t>((Next() >> 32) * bound >> 32);
  }

  // True with the given chance in percent.
  bool Percent(std::uint32_t chance) { return Below(100) < chance; }

  // 0 .. bound - 1, the small values far more often: how often a program
  // uses its names and its subroutines.
  std::uint32_t Skewed(std::uint32_t bound) {
    const double u = static_cast<double>(Next() >> 11) / 9007199254740992.0;
    return static_cast<std::uint32_t>(u * u * u * bound);
  }

 private:
  std::uint64_t state_;
};

}  // namespace brambler
