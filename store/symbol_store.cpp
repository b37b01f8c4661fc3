#include "store/symbol_store.h"

#include <cmath>

#include "platform/run_error.h"

namespace brambler {
namespace {

constexpr int kRefLineOverflowLocation = 3000;
constexpr int kOverflow = 6;

}  // namespace

void SymbolStore::ResetStore() {
  for (Chain& chain : chains_) chain.clear();
  known_names_.Clear();
  known_numbers_.Clear();
  symbol_count_ = 0;
  records_.Clear();
}

// Converted before anything is filed, so a failing line leaves no half-filed
// symbol; a line number out of range could never repeat a stored one.
std::int16_t SymbolStore::RefLineOf(float current_line_number) {
  if (current_line_number == rounded_line_number_) return rounded_ref_line_;
  const float rounded = std::round(current_line_number);
  if (!(rounded >= -32768.0f && rounded <= 32767.0f)) {
    throw RunError(kOverflow, kRefLineOverflowLocation);
  }
  rounded_line_number_ = current_line_number;
  rounded_ref_line_ = static_cast<std::int16_t>(rounded);
  return rounded_ref_line_;
}

void SymbolStore::FlushToken(std::string_view token, std::string_view name_suffix,
                             float current_line_number) {
  if (token.empty()) return;
  const std::int16_t ref_line = RefLineOf(current_line_number);
  BuildKey(token, name_suffix, key_);
  SymbolIndex& index = IsName(token) ? known_names_ : known_numbers_;
  SymbolIndex::Slot* known = index.Find(key_);
  if (known == nullptr) {
    FileNewSymbol(token, index, ref_line);
    return;
  }
  // Only the last record is compared, so a line number that returns later is
  // recorded again. Compared rounded, as stored, so that a line numbered 1.5
  // is recorded once too.
  if (known->last_ref_line == ref_line) return;
  known->last_ref_line = ref_line;
  records_.Append(known->symbol, ref_line);
}

void SymbolStore::FileNewSymbol(std::string_view token, SymbolIndex& index, std::int16_t ref_line) {
  Chain& chain = chains_[KeyBucket(token, key_)];
  const auto filed =
      chain.emplace_hint(chain.lower_bound(std::string_view(key_)), key_, symbol_count_);
  index.Insert(filed->first, symbol_count_, ref_line);
  records_.Append(symbol_count_, ref_line);
  ++symbol_count_;
}

void SymbolStore::VisitSymbols(const SymbolVisit& visit) const {
  const RefRecords::BySymbol by_symbol = records_.GatherBySymbol(symbol_count_);
  for (const Chain& chain : chains_) {
    for (const auto& [symbol_text, symbol] : chain) {
      const std::size_t start = by_symbol.starts[symbol];
      visit(symbol_text, SymbolTables::RefLines(by_symbol.lines.data() + start,
                                                by_symbol.starts[symbol + 1] - start));
    }
  }
}

}  // namespace brambler
