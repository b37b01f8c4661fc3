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
  index_.Clear();
  ref_lines_.clear();
  reference_count_ = 0;
}

// Converted before anything is filed, so a failing line leaves no half-filed
// symbol; a line number out of range can never repeat a stored one.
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
  const bool name = IsName(token);
  const std::uint32_t known = index_.Find(key_, name);
  if (known == SymbolIndex::kNotFound) {
    FileNewSymbol(token, name, ref_line);
    return;
  }
  // Only the last record is compared, so a line number that returns later is
  // recorded again. Compared rounded, as stored, so that a line numbered 1.5
  // is recorded once too.
  std::vector<std::int16_t>& lines = ref_lines_[known];
  if (lines.back() == ref_line) return;
  lines.push_back(ref_line);
  ++reference_count_;
}

void SymbolStore::FileNewSymbol(std::string_view token, bool name, std::int16_t ref_line) {
  Chain& chain = chains_[KeyBucket(token, key_)];
  const auto symbol = static_cast<std::uint32_t>(ref_lines_.size());
  const auto filed = chain.emplace_hint(chain.lower_bound(std::string_view(key_)), key_, symbol);
  ref_lines_.push_back({ref_line});
  ++reference_count_;
  index_.Insert(filed->first, name, symbol);
}

void SymbolStore::VisitSymbols(const SymbolVisit& visit) const {
  for (const Chain& chain : chains_) {
    for (const auto& [symbol_text, symbol] : chain) visit(symbol_text, ref_lines_[symbol]);
  }
}

}  // namespace brambler
