#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "source/token_sink.h"
#include "store/ref_line.h"
#include "store/ref_records.h"
#include "store/symbol_index.h"
#include "store/symbol_key.h"
#include "store/symbol_tables.h"
#include "store/symbol_texts.h"

namespace brambler {

// The symbols of one input file in 92 sorted chains, each with the lines that
// reference it. It grows as needed, so a file of any size is reported whole.
// Filing only appends; the chains are put in byte order when they are read.
class SymbolStore : public TokenSink, public SymbolTables {
 public:
  SymbolStore() { ResetStore(); }
  void ResetStore();
  void FlushToken(std::string_view token, std::string_view name_suffix,
                  float current_line_number) override;
  Listing ListSymbols() const override;
  std::int64_t SymbolCount() const override;
  std::int64_t ReferenceCount() const override;

 private:
  void FileNewSymbol(bool name, const SymbolIndex::Key& key, SymbolIndex& index,
                     std::int16_t ref_line);
  // Symbol numbers in store order: chain by chain, each in byte order.
  std::vector<std::uint32_t> StoreOrder() const;

  // Symbols are numbered in order of first occurrence.
  SymbolTexts texts_;
  std::vector<std::uint8_t> chains_;
  // Names and number-like keys apart: a long number-like token can leave a
  // key that reads like a name in another chain.
  SymbolIndex known_names_;
  SymbolIndex known_numbers_;
  RefRecords records_;
  std::string key_buffer_;
  RefLineRounding rounding_;
};

}  // namespace brambler
