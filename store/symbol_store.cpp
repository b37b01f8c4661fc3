#include "store/symbol_store.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <new>

#include "store/symbol_key.h"

namespace brambler {
namespace {

// A head as a number that orders heads as their bytes are ordered.
std::uint64_t InByteOrder(std::uint64_t head) {
  if constexpr (std::endian::native == std::endian::little) return __builtin_bswap64(head);
  return head;
}

}  // namespace

void SymbolStore::ResetStore() {
  symbols_.clear();
  texts_.assign(kTextsEnd, '\0');
  index_.Clear();
  ref_lists_.Clear();
  reference_count_ = 0;
}

// Converted before anything is filed, so a failing line leaves no half-filed
// symbol; a line number out of range could never repeat a stored one.
void SymbolStore::FlushToken(std::string_view token, std::string_view name_suffix,
                             float current_line_number) {
  if (token.empty()) return;
  const std::int16_t ref_line = rounding_.RefLineOf(current_line_number);
  const bool name = IsName(token);
  const std::string_view key = KeyOf(token, name_suffix, key_buffer_);
  const SymbolIndex::Key hashed = SymbolIndex::Hashed(key, name);
  static_assert(sizeof(Symbol) <= 24);
  const auto length_kind = static_cast<std::uint16_t>(key.size() | (name ? kNameKind : 0));
  if (index_.Released()) RefileIndex();
  const std::uint32_t known = index_.Find(hashed.hash, [&](std::uint32_t symbol) {
    return IsKey(symbols_[symbol], key, length_kind, hashed.head);
  });
  if (known == SymbolIndex::kNone) {
    FileNewSymbol(key, length_kind, hashed, ref_line);
    return;
  }
  // Only the last record is compared, so a line number that returns later is
  // recorded again. Compared rounded, as stored, so that a line numbered 1.5
  // is recorded once too.
  Symbol& symbol = symbols_[known];
  if (symbol.last_ref_line == ref_line) return;
  symbol.last_ref_line = ref_line;
  ref_lists_.Append(symbol.refs, ref_line);
  ++reference_count_;
}

std::uint64_t SymbolStore::HeadOf(const Symbol& symbol) const {
  // Bytes past the head are masked off; the texts end in zeros of a head's
  // size, so the last text's head is read whole too.
  static constexpr std::array<std::uint64_t, sizeof(std::uint64_t) + 1> kMasks = [] {
    std::array<std::uint64_t, sizeof(std::uint64_t) + 1> masks{};
    for (std::size_t length = 1; length < masks.size(); ++length) {
      const std::uint64_t ones = ~std::uint64_t{0} >> (64 - 8 * length);
      masks[length] = std::endian::native == std::endian::little ? ones : ones << (64 - 8 * length);
    }
    return masks;
  }();
  std::uint64_t head;
  std::memcpy(&head, texts_.data() + symbol.text_at, sizeof head);
  const std::size_t length = symbol.length_kind & ~kNameKind;
  return head & kMasks[std::min(length, sizeof head)];
}

bool SymbolStore::IsKey(const Symbol& symbol, std::string_view key, std::uint16_t length_kind,
                        std::uint64_t head) const {
  if (symbol.length_kind != length_kind) return false;
  const char* text = texts_.data() + symbol.text_at;
  if constexpr (std::endian::native == std::endian::little) {
    if (HeadOf(symbol) != head) return false;
    return key.size() <= sizeof head ||
           std::memcmp(text + sizeof head, key.data() + sizeof head, key.size() - sizeof head) == 0;
  }
  return std::memcmp(text, key.data(), key.size()) == 0;
}

void SymbolStore::RefileIndex() {
  index_.Clear();
  for (std::uint32_t number = 0; number < symbols_.size(); ++number) {
    const Symbol& symbol = symbols_[number];
    index_.Insert(SymbolIndex::Hashed(TextOf(symbol), (symbol.length_kind & kNameKind) != 0).hash,
                  number);
  }
}

void SymbolStore::FileNewSymbol(std::string_view key, std::uint16_t length_kind,
                                const SymbolIndex::Key& hashed, std::int16_t ref_line) {
  // Texts are placed by 32 bits: beyond them the run is out of memory.
  if (texts_.size() + key.size() > UINT32_MAX) throw std::bad_alloc();
  const auto number = static_cast<std::uint32_t>(symbols_.size());
  const std::size_t text_at = texts_.size() - kTextsEnd;
  symbols_.push_back({RefList{}, static_cast<std::uint32_t>(text_at), length_kind, ref_line});
  texts_.resize(text_at);
  texts_.append(key);
  texts_.append(kTextsEnd, '\0');
  index_.Insert(hashed.hash, number);
  ref_lists_.Append(symbols_.back().refs, ref_line);
  ++reference_count_;
}

// A name's key begins with the name, so it tells its own chain.
int SymbolStore::ChainOf(const Symbol& symbol, std::string_view text) {
  return (symbol.length_kind & kNameKind) != 0 ? KeyBucket(text, text) : NumberKeyBucket(text);
}

std::int64_t SymbolStore::SymbolCount() const { return static_cast<std::int64_t>(symbols_.size()); }

std::int64_t SymbolStore::ReferenceCount() const { return reference_count_; }

std::vector<std::uint32_t> SymbolStore::StoreOrder() const {
  // Counted into their chains in order of first occurrence, then each chain
  // sorted by its keys' first eight bytes at one compare (the head, read
  // from the first byte on); the rest of the text decides only between keys
  // that share them. No two symbols of one chain have the same text.
  std::array<std::uint32_t, kBucketCount + 1> starts{};
  std::vector<std::uint8_t> chains(symbols_.size());
  for (std::uint32_t s = 0; s < symbols_.size(); ++s) {
    chains[s] = static_cast<std::uint8_t>(ChainOf(symbols_[s], TextOf(symbols_[s])));
    ++starts[chains[s] + 1];
  }
  for (int chain = 0; chain < kBucketCount; ++chain) starts[chain + 1] += starts[chain];
  std::array<std::uint32_t, kBucketCount> next{};
  std::copy_n(starts.begin(), kBucketCount, next.begin());
  std::vector<std::uint32_t> order(symbols_.size());
  for (std::uint32_t s = 0; s < symbols_.size(); ++s) order[next[chains[s]]++] = s;
  const auto before = [this](std::uint32_t a, std::uint32_t b) {
    const std::uint64_t head_a = InByteOrder(HeadOf(symbols_[a]));
    const std::uint64_t head_b = InByteOrder(HeadOf(symbols_[b]));
    if (head_a != head_b) return head_a < head_b;
    return TextOf(symbols_[a]) < TextOf(symbols_[b]);
  };
  for (int chain = 0; chain < kBucketCount; ++chain) {
    std::sort(order.begin() + starts[chain], order.begin() + starts[chain + 1], before);
  }
  return order;
}

void SymbolStore::VisitSymbols(const SymbolVisit& visit) const {
  index_.Release();
  for (std::uint32_t symbol : StoreOrder()) {
    const Symbol& s = symbols_[symbol];
    visit(TextOf(s), RefLists::Lines(s.refs));
  }
}

}  // namespace brambler
