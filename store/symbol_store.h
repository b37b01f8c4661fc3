#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "source/token_sink.h"
#include "store/symbol_index.h"
#include "store/symbol_key.h"
#include "store/symbol_tables.h"

namespace brambler {

// The symbols of one input file in 92 sorted chains, each with the lines that
// reference it. It grows as needed, so a file of any size is reported whole.
class SymbolStore : public TokenSink, public SymbolTables {
 public:
  void ResetStore();
  void FlushToken(std::string_view token, std::string_view name_suffix,
                  float current_line_number) override;

  void VisitSymbols(const SymbolVisit& visit) const override;
  std::int64_t SymbolCount() const override { return static_cast<std::int64_t>(ref_lines_.size()); }
  std::int64_t ReferenceCount() const override { return reference_count_; }

 private:
  // Symbol numbers count in order of first occurrence. An ordered map per
  // chain keeps each new symbol's filing logarithmic however full a chain
  // gets; its order is the chain order, and its nodes hold the keys in place
  // for the index.
  using Chain = std::map<std::string, std::uint32_t, std::less<>>;

  std::int16_t RefLineOf(float current_line_number);
  void FileNewSymbol(std::string_view token, bool name, std::int16_t ref_line);

  std::array<Chain, kBucketCount> chains_;
  SymbolIndex index_;
  // Each symbol's lines side by side, so that the report reads them in a run.
  std::vector<std::vector<std::int16_t>> ref_lines_;
  std::int64_t reference_count_ = 0;
  std::string key_;
  // The rounding of the last line number filed: a line's tokens share it.
  float rounded_line_number_ = std::numeric_limits<float>::quiet_NaN();
  std::int16_t rounded_ref_line_ = 0;
};

}  // namespace brambler
