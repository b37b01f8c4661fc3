#include "store/symbol_store.h"

#include <cmath>

#include "platform/run_error.h"

namespace brambler {
namespace {

constexpr int kRefLineOverflowLocation = 3000;
constexpr int kOverflow = 6;

std::int16_t RoundedRefLine(float current_line_number) {
  const float rounded = std::round(current_line_number);
  if (!(rounded >= -32768.0f && rounded <= 32767.0f)) {
    throw RunError(kOverflow, kRefLineOverflowLocation);
  }
  return static_cast<std::int16_t>(rounded);
}

}  // namespace

void SymbolStore::ResetStore() {
  known_names_.clear();
  known_numbers_.clear();
  for (Chain& chain : chains_) chain.clear();
  symbol_count_ = 0;
  ref_line_.clear();
  ref_next_.clear();
}

void SymbolStore::FlushToken(std::string_view token, std::string_view name_suffix,
                             float current_line_number) {
  if (token.empty()) return;
  BuildKey(token, name_suffix, key_);
  Index& index = IsName(token) ? known_names_ : known_numbers_;
  const auto known = index.find(key_);
  if (known == index.end()) {
    // Converted before anything is linked, so a failing line leaves no half-filed symbol.
    FileNewSymbol(token, index, RoundedRefLine(current_line_number));
    return;
  }
  Symbol& symbol = *known->second;
  // Only the last record is compared, so a line number that returns later is
  // recorded again. Compared rounded, as stored, so that a line numbered 1.5
  // is recorded once too; an equal value is in range, so a repeat never fails.
  if (ref_line_[symbol.last_ref] == std::round(current_line_number)) return;
  const std::int32_t ref = AddRecord(RoundedRefLine(current_line_number));
  ref_next_[symbol.last_ref] = ref;
  symbol.last_ref = ref;
}

void SymbolStore::FileNewSymbol(std::string_view token, Index& index, std::int16_t ref_line) {
  Chain& chain = chains_[KeyBucket(token, key_)];
  const std::int32_t ref = AddRecord(ref_line);
  const auto filed =
      chain.emplace_hint(chain.lower_bound(std::string_view(key_)), key_, Symbol{ref, ref});
  index.emplace(filed->first, &filed->second);
  ++symbol_count_;
}

std::int32_t SymbolStore::AddRecord(std::int16_t ref_line) {
  ref_line_.push_back(ref_line);
  ref_next_.push_back(kEndOfList);
  return static_cast<std::int32_t>(ref_line_.size() - 1);
}

void SymbolStore::VisitSymbols(const SymbolVisit& visit) const {
  for (const Chain& chain : chains_) {
    for (const auto& [symbol_text, symbol] : chain) visit(symbol_text, symbol.first_ref);
  }
}

}  // namespace brambler
