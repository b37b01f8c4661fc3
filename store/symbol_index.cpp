#include "store/symbol_index.h"

#include <algorithm>
#include <new>

namespace brambler {
namespace {

constexpr std::size_t kFirstCapacity = 1024;

}  // namespace

SymbolIndex::SymbolIndex() { Clear(); }

void SymbolIndex::Clear(std::size_t symbols) {
  std::size_t capacity = kFirstCapacity;
  while (symbols * 4 > capacity * 3) capacity *= 2;
  // Numbers are kept in 32 bits, and so is the mask.
  if (capacity - 1 > UINT32_MAX) throw std::bad_alloc();
  if (capacity != entries_.size()) {
    // The old table goes before the new one comes, so the two never stand together.
    std::vector<std::uint32_t>().swap(entries_);
    entries_.resize(capacity, kFree);
  } else {
    std::fill(entries_.begin(), entries_.end(), kFree);
  }
  mask_ = static_cast<std::uint32_t>(capacity - 1);
  count_ = 0;
}

void SymbolIndex::Release() {
  std::vector<std::uint32_t>().swap(entries_);
  mask_ = 0;
  count_ = 0;
}

void SymbolIndex::Insert(std::uint32_t hash, std::uint32_t symbol) {
  std::uint32_t at = hash & mask_;
  while (entries_[at] != kFree) at = (at + 1) & mask_;
  entries_[at] = (hash & ~mask_) | symbol;
  ++count_;
}

}  // namespace brambler
