#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "source/token_sink.h"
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
  std::int16_t RefLine(std::int32_t ref) const override { return ref_line_[ref]; }
  std::int32_t RefNext(std::int32_t ref) const override { return ref_next_[ref]; }
  std::int64_t SymbolCount() const override { return symbol_count_; }
  std::int64_t ReferenceCount() const override {
    return static_cast<std::int64_t>(ref_line_.size());
  }

 private:
  struct Symbol {
    std::int32_t first_ref;
    std::int32_t last_ref;
  };
  // An ordered index per chain keeps each new symbol's filing logarithmic
  // however full a chain gets; its order is the chain order. Known symbols,
  // the common case, are found through the hash index without a walk.
  using Chain = std::map<std::string, Symbol, std::less<>>;
  // Views of the chains' keys. Names and number-like keys apart: a long
  // number-like token can leave a key that reads like a name in another chain.
  using Index = std::unordered_map<std::string_view, Symbol*>;

  void FileNewSymbol(std::string_view token, Index& index, std::int16_t ref_line);

  std::int32_t AddRecord(std::int16_t ref_line);

  std::array<Chain, kBucketCount> chains_;
  Index known_names_;
  Index known_numbers_;
  std::int64_t symbol_count_ = 0;
  std::vector<std::int16_t> ref_line_;
  std::vector<std::int32_t> ref_next_;
  std::string key_;
};

}  // namespace brambler
