#include "store/symbol_index.h"

#include <algorithm>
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
    hash = (hash ^ HeadOf(key.substr(at))) * kMix;
  }
  return hash ^ hash >> 32;
}

}  // namespace

SymbolIndex::SymbolIndex() : slots_(kFirstCapacity), mask_(kFirstCapacity - 1) {}

void SymbolIndex::Clear() {
  std::fill(slots_.begin(), slots_.end(), Slot{});
  count_ = 0;
}

SymbolIndex::Slot& SymbolIndex::Probe(std::string_view key, std::uint64_t head) {
  for (std::size_t at = HashOf(key, head) & mask_;; at = (at + 1) & mask_) {
    Slot& slot = slots_[at];
    if (slot.symbol == kFree) return slot;
    if (slot.head == head && slot.length == key.size() &&
        (key.size() <= sizeof head || std::memcmp(slot.text + sizeof head, key.data() + sizeof head,
                                                  key.size() - sizeof head) == 0)) {
      return slot;
    }
  }
}

SymbolIndex::Slot* SymbolIndex::Find(std::string_view key) {
  Slot& slot = Probe(key, HeadOf(key));
  return slot.symbol == kFree ? nullptr : &slot;
}

void SymbolIndex::Insert(std::string_view key, std::uint32_t symbol, std::int16_t ref_line) {
  // At most three quarters full, so that a probe soon meets a free slot.
  if ((count_ + 1) * 4 > slots_.size() * 3) Grow();
  const std::uint64_t head = HeadOf(key);
  Probe(key, head) =
      Slot{head, key.data(), symbol, static_cast<std::uint16_t>(key.size()), ref_line};
  ++count_;
}

void SymbolIndex::Grow() {
  std::vector<Slot> old(slots_.size() * 2);
  old.swap(slots_);
  mask_ = slots_.size() - 1;
  for (const Slot& slot : old) {
    if (slot.symbol != kFree) Probe(std::string_view(slot.text, slot.length), slot.head) = slot;
  }
}

}  // namespace brambler
