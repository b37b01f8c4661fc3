#include "store/symbol_index.h"

#include <algorithm>

namespace brambler {
namespace {

constexpr std::size_t kFirstCapacity = 1024;

}  // namespace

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
