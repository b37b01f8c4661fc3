#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "source/token_sink.h"
#include "store/ref_records.h"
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
  std::int64_t SymbolCount() const override { return static_cast<std::int64_t>(symbol_count_); }
  std::int64_t ReferenceCount() const override {
    return static_cast<std::int64_t>(records_.Count());
  }

 private:
  // Symbol numbers count in order of first occurrence. An ordered map per
  // chain keeps each new symbol's filing logarithmic however full a chain
  // gets; its order is the chain order, and its nodes hold the keys in place
  // for the index.
  using Chain = std::map<std::string, std::uint32_t, std::less<>>;

  std::int16_t RefLineOf(float current_line_number);
  void FileNewSymbol(std::string_view token, SymbolIndex& index, std::int16_t ref_line);

  std::array<Chain, kBucketCount> chains_;
  // Names and number-like keys apart: a long number-like token can leave a
  // key that reads like a name in another chain.
  SymbolIndex known_names_;
  SymbolIndex known_numbers_;
  std::uint32_t symbol_count_ = 0;
  RefRecords records_;
  std::string key_;
  // The rounding of the last line number filed: a line's tokens share it.
  float rounded_line_number_ = std::numeric_limits<float>::quiet_NaN();
  std::int16_t rounded_ref_line_ = 0;
};

}  // namespace brambler
