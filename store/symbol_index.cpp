#include "store/symbol_index.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace brambler {
namespace {

constexpr std::size_t kFirstCapacity = 1024;
constexpr std::uint64_t kMix = 0x9E3779B97F4A7C15ull;

std::uint64_t HeadOf(std::string_view key) {
  std::uint64_t head = 0;
  std::memcpy(&head, key.data(), std::min(key.size(), sizeof head));
  return head;
}

// Keys are mostly a few bytes long: one multiply per eight bytes suffices.
std::uint64_t HashOf(std::string_view key, std::uint64_t head) {
  std::uint64_t hash = (head ^ key.size()) * kMix;
  for (std::size_t at = sizeof head; at < key.size(); at += sizeof head) {
    hash = (std::rotl(hash, 29) ^ HeadOf(key.substr(at))) * kMix;
  }
  return hash;
}

}  // namespace

SymbolIndex::SymbolIndex()
    : slots_(kFirstCapacity), shift_(64 - std::countr_zero(kFirstCapacity)) {}

void SymbolIndex::Clear() {
  std::fill(slots_.begin(), slots_.end(), Slot{});
  count_ = 0;
}

SymbolIndex::Slot& SymbolIndex::Probe(std::string_view key, std::uint64_t head,
                                      const SymbolTexts& texts) {
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t at = HashOf(key, head) >> shift_;; at = (at + 1) & mask) {
    Slot& slot = slots_[at];
    if (slot.symbol == kFree) return slot;
    if (slot.head == head && slot.length == key.size() &&
        (key.size() <= sizeof head || texts.Text(slot.symbol) == key)) {
      return slot;
    }
  }
}

SymbolIndex::Slot* SymbolIndex::Find(std::string_view key, const SymbolTexts& texts) {
  Slot& slot = Probe(key, HeadOf(key), texts);
  return slot.symbol == kFree ? nullptr : &slot;
}

void SymbolIndex::Insert(std::string_view key, std::uint32_t symbol, std::int16_t ref_line,
                         const SymbolTexts& texts) {
  // At most three quarters full, so that a probe soon meets a free slot.
  if ((count_ + 1) * 4 > slots_.size() * 3) Grow(texts);
  const std::uint64_t head = HeadOf(key);
  Probe(key, head, texts) = Slot{head, symbol, static_cast<std::uint16_t>(key.size()), ref_line};
  ++count_;
}

void SymbolIndex::Grow(const SymbolTexts& texts) {
  std::vector<Slot> old(slots_.size() * 2);
  old.swap(slots_);
  --shift_;
  for (const Slot& slot : old) {
    if (slot.symbol != kFree) Probe(texts.Text(slot.symbol), slot.head, texts) = slot;
  }
}

}  // namespace brambler
