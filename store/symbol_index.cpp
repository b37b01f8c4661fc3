#include "store/symbol_index.h"

#include <algorithm>
#include <cstring>

namespace brambler {
namespace {

constexpr std::size_t kFirstCapacity = 1024;
constexpr std::uint64_t kMix = 0x9E3779B97F4A7C15ull;

std::uint64_t HeadOf(std::string_view key) {
  std::uint64_t head = 0;
  std::memcpy(&head, key.data(), std::min<std::size_t>(key.size(), sizeof head));
  return head;
}

// Keys are mostly a few bytes long: one multiply per eight bytes suffices.
std::uint64_t HashOf(std::string_view key, bool name, std::uint64_t head) {
  std::uint64_t hash = (head ^ (key.size() << 1 | name)) * kMix;
  for (std::size_t at = sizeof head; at < key.size(); at += sizeof head) {
    hash = (hash ^ HeadOf(key.substr(at))) * kMix;
  }
  return hash ^ hash >> 29;
}

}  // namespace

SymbolIndex::SymbolIndex() : slots_(kFirstCapacity), mask_(kFirstCapacity - 1) {}

void SymbolIndex::Clear() {
  std::fill(slots_.begin(), slots_.end(), Slot{});
  count_ = 0;
}

std::size_t SymbolIndex::Probe(std::string_view key, bool name, std::uint64_t head) const {
  for (std::size_t at = HashOf(key, name, head) & mask_;; at = (at + 1) & mask_) {
    const Slot& slot = slots_[at];
    if (slot.symbol == kNotFound) return at;
    if (slot.head == head && slot.length == key.size() && slot.name == name &&
        (key.size() <= sizeof head || std::memcmp(slot.text + sizeof head, key.data() + sizeof head,
                                                  key.size() - sizeof head) == 0)) {
      return at;
    }
  }
}

std::uint32_t SymbolIndex::Find(std::string_view key, bool name) const {
  return slots_[Probe(key, name, HeadOf(key))].symbol;
}

void SymbolIndex::Insert(std::string_view key, bool name, std::uint32_t symbol) {
  // At most three quarters full, so that a probe meets a free slot soon.
  if ((count_ + 1) * 4 > slots_.size() * 3) Grow();
  const std::uint64_t head = HeadOf(key);
  slots_[Probe(key, name, head)] =
      Slot{head, key.data(), symbol, static_cast<std::uint16_t>(key.size()), name};
  ++count_;
}

void SymbolIndex::Grow() {
  std::vector<Slot> old(slots_.size() * 2);
  old.swap(slots_);
  mask_ = slots_.size() - 1;
  for (const Slot& slot : old) {
    if (slot.symbol == kNotFound) continue;
    const std::string_view key(slot.text, slot.length);
    slots_[Probe(key, slot.name, slot.head)] = slot;
  }
}

}  // namespace brambler
