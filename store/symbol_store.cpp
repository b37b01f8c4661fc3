#include "store/symbol_store.h"

#include <algorithm>

namespace brambler {

void SymbolStore::ResetStore() {
  texts_.Clear();
  chains_.clear();
  known_names_.Clear();
  known_numbers_.Clear();
  records_.Clear();
}

// Converted before anything is filed, so a failing line leaves no half-filed
// symbol; a line number out of range could never repeat a stored one.
void SymbolStore::FlushToken(std::string_view token, std::string_view name_suffix,
                             float current_line_number) {
  if (token.empty()) return;
  const std::int16_t ref_line = rounding_.RefLineOf(current_line_number);
  const bool name = IsName(token);
  const SymbolIndex::Key key = SymbolIndex::Hashed(KeyOf(token, name_suffix, key_buffer_));
  SymbolIndex& index = name ? known_names_ : known_numbers_;
  SymbolIndex::Slot* known = index.Find(key, texts_);
  if (known == nullptr) {
    FileNewSymbol(name, key, index, ref_line);
    return;
  }
  // Only the last record is compared, so a line number that returns later is
  // recorded again. Compared rounded, as stored, so that a line numbered 1.5
  // is recorded once too.
  if (known->last_ref_line == ref_line) return;
  known->last_ref_line = ref_line;
  records_.Append(known->symbol, ref_line);
}

void SymbolStore::FileNewSymbol(bool name, const SymbolIndex::Key& key, SymbolIndex& index,
                                std::int16_t ref_line) {
  const std::uint32_t symbol = texts_.Add(key.text);
  // A name's key begins with the name, so it tells its own chain.
  const int bucket = name ? KeyBucket(key.text, key.text) : NumberKeyBucket(key.text);
  chains_.push_back(static_cast<std::uint8_t>(bucket));
  index.Insert(key, symbol, ref_line, texts_);
  records_.Append(symbol, ref_line);
}

std::int64_t SymbolStore::SymbolCount() const { return static_cast<std::int64_t>(texts_.Count()); }

std::int64_t SymbolStore::ReferenceCount() const {
  return static_cast<std::int64_t>(records_.Count());
}

std::vector<std::uint32_t> SymbolStore::StoreOrder() const {
  // Sorted by the chain and the first seven bytes at one compare; the rest
  // of the text decides only between keys that share them.
  struct Ordered {
    std::uint64_t key;
    std::uint32_t symbol;
  };
  constexpr std::size_t kKeyBytes = 7;
  std::vector<Ordered> ordered(texts_.Count());
  for (std::uint32_t s = 0; s < ordered.size(); ++s) {
    const std::string_view text = texts_.Text(s);
    std::uint64_t key = chains_[s];
    for (std::size_t i = 0; i < kKeyBytes; ++i) {
      key = key << 8 | (i < text.size() ? static_cast<unsigned char>(text[i]) : 0u);
    }
    ordered[s] = {key, s};
  }
  // No two symbols of one chain have the same text.
  std::sort(ordered.begin(), ordered.end(), [&](const Ordered& a, const Ordered& b) {
    if (a.key != b.key) return a.key < b.key;
    return texts_.Text(a.symbol) < texts_.Text(b.symbol);
  });
  std::vector<std::uint32_t> order(ordered.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = ordered[i].symbol;
  return order;
}

SymbolTables::Listing SymbolStore::ListSymbols() const {
  const std::vector<std::uint32_t> order = StoreOrder();
  RefRecords::BySymbol by_symbol = records_.GatherBySymbol(texts_.Count());
  Listing listing;
  listing.lines = std::move(by_symbol.lines);
  listing.symbols.reserve(order.size());
  for (std::uint32_t symbol : order) {
    const std::size_t start = by_symbol.starts[symbol];
    listing.symbols.push_back(
        {texts_.Text(symbol),
         RefLines(listing.lines.data() + start, by_symbol.starts[symbol + 1] - start)});
  }
  return listing;
}

}  // namespace brambler
