#include "store/symbol_index.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace brambler {
namespace {

constexpr std::size_t kFirstCapacity = 1024;
constexpr std::uint64_t kMix = 0x9E3779B97F4A7C15ull;

std::uint32_t Load32(const char* bytes) {
  std::uint32_t word;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

// The first eight bytes of a key, zero-padded, by loads that may overlap
// rather than one per byte: keys are short.
std::uint64_t HeadOf(const char* bytes, std::size_t size) {
  std::uint64_t head = 0;
  if (size >= sizeof head) {
    std::memcpy(&head, bytes, sizeof head);
  } else if (size >= 4) {
    head = Load32(bytes) | std::uint64_t{Load32(bytes + size - 4)} << (8 * (size - 4));
  } else if (size > 0) {
    const auto byte = [&](std::size_t at) {
      return std::uint64_t{static_cast<unsigned char>(bytes[at])} << (8 * at);
    };
    head = byte(0) | byte(size / 2) | byte(size - 1);
  }
  return head;
}

}  // namespace

// One multiply per eight bytes; the product's high half is the best mixed.
SymbolIndex::Key SymbolIndex::Hashed(std::string_view key, bool kind) {
  const std::size_t size = key.size();
  const std::uint64_t head = HeadOf(key.data(), std::min(size, sizeof head));
  std::uint64_t hash = (head ^ (size << 1 | kind)) * kMix;
  for (std::size_t at = sizeof hash; at < size; at += sizeof hash) {
    const std::size_t part = std::min(size - at, sizeof hash);
    hash = (std::rotl(hash, 29) ^ HeadOf(key.data() + at, part)) * kMix;
  }
  return Key{head, static_cast<std::uint32_t>(hash >> 32)};
}

SymbolIndex::SymbolIndex()
    : entries_(kFirstCapacity), mask_(static_cast<std::uint32_t>(kFirstCapacity - 1)) {}

void SymbolIndex::Clear() {
  if (Released()) entries_.resize(kFirstCapacity);
  mask_ = static_cast<std::uint32_t>(entries_.size() - 1);
  std::fill(entries_.begin(), entries_.end(), Entry{});
  count_ = 0;
}

void SymbolIndex::Release() {
  std::vector<Entry>().swap(entries_);
  mask_ = 0;
  count_ = 0;
}

void SymbolIndex::Place(const Entry& entry) {
  std::uint32_t at = entry.hash & mask_;
  while (entries_[at].symbol != kNone) at = (at + 1) & mask_;
  entries_[at] = entry;
}

void SymbolIndex::Insert(std::uint32_t hash, std::uint32_t symbol) {
  // At most three quarters full: a probe meets a free entry within a few,
  // eight to a cache line.
  if ((count_ + 1) * 4 > entries_.size() * 3) {
    std::vector<Entry> old(entries_.size() * 2);
    old.swap(entries_);
    mask_ = static_cast<std::uint32_t>(entries_.size() - 1);
    for (const Entry& entry : old) {
      if (entry.symbol != kNone) Place(entry);
    }
  }
  Place(Entry{symbol, hash});
  ++count_;
}

}  // namespace brambler
