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

// Loads that may overlap, rather than one per byte: keys are short.
std::uint64_t HeadOf(std::string_view key) {
  const char* bytes = key.data();
  const std::size_t size = key.size();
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

SymbolIndex::Key SymbolIndex::Hashed(std::string_view text) { return Hashed(text, HeadOf(text)); }

// Keys are mostly a few bytes long: one multiply per eight bytes suffices.
SymbolIndex::Key SymbolIndex::Hashed(std::string_view text, std::uint64_t head) {
  std::uint64_t hash = (head ^ text.size()) * kMix;
  for (std::size_t at = sizeof head; at < text.size(); at += sizeof head) {
    hash = (std::rotl(hash, 29) ^ HeadOf(text.substr(at))) * kMix;
  }
  return Key{text, head, hash};
}

SymbolIndex::SymbolIndex()
    : slots_(kFirstCapacity), shift_(64 - std::countr_zero(kFirstCapacity)) {}

void SymbolIndex::Clear() {
  std::fill(slots_.begin(), slots_.end(), Slot{});
  count_ = 0;
}

SymbolIndex::Slot& SymbolIndex::Probe(const Key& key, const SymbolTexts& texts) {
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t at = key.hash >> shift_;; at = (at + 1) & mask) {
    Slot& slot = slots_[at];
    if (slot.symbol == kFree) return slot;
    if (slot.head == key.head && slot.length == key.text.size() &&
        (key.text.size() <= sizeof key.head || texts.Text(slot.symbol) == key.text)) {
      return slot;
    }
  }
}

SymbolIndex::Slot* SymbolIndex::Find(const Key& key, const SymbolTexts& texts) {
  Slot& slot = Probe(key, texts);
  return slot.symbol == kFree ? nullptr : &slot;
}

void SymbolIndex::Insert(const Key& key, std::uint32_t symbol, std::int16_t ref_line,
                         const SymbolTexts& texts) {
  // At most half full, so that a probe soon meets a free slot.
  if ((count_ + 1) * 2 > slots_.size()) Grow(texts);
  Probe(key, texts) = Slot{key.head, symbol, static_cast<std::uint16_t>(key.text.size()), ref_line};
  ++count_;
}

void SymbolIndex::Grow(const SymbolTexts& texts) {
  std::vector<Slot> old(slots_.size() * 2);
  old.swap(slots_);
  --shift_;
  for (const Slot& slot : old) {
    if (slot.symbol != kFree) Probe(Hashed(texts.Text(slot.symbol), slot.head), texts) = slot;
  }
}

}  // namespace brambler
