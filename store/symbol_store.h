#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "source/token_sink.h"
#include "store/ref_line.h"
#include "store/ref_lists.h"
#include "store/symbol_index.h"
#include "store/symbol_tables.h"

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
  void FlushLine(std::span<const PendingToken> tokens, float current_line_number) override;
  void VisitSymbols(const SymbolVisit& visit) const override;
  std::int64_t SymbolCount() const override;
  std::int64_t ReferenceCount() const override;

 private:
  // Symbols are numbered in the order of their first occurrence. What
  // filing a known symbol reads lies in one record of 16 bytes and the
  // first bytes of its text: a repeat in a line is found at its last line.
  struct Symbol {
    RefList refs;
    std::uint32_t text_at;      // SymbolText lies in texts_ from here
    std::uint16_t length_kind;  // the text's length, and kNameKind for a name
    std::int16_t last_ref_line;
  };
  static constexpr std::uint16_t kNameKind = 0x8000;
  static constexpr std::size_t kTextsEnd = sizeof(std::uint64_t);

  std::string_view TextOf(const Symbol& symbol) const {
    return {texts_.get() + symbol.text_at,
            static_cast<std::size_t>(symbol.length_kind & ~kNameKind)};
  }
  // The first eight bytes of the symbol's text, zero-padded, in the order
  // of memory: on a little-endian machine what Hashed gives as its head.
  std::uint64_t HeadOf(const Symbol& symbol) const;
  // Whether the symbol's text begins with head's bytes under mask.
  bool HeadMatches(const Symbol& symbol, std::uint64_t head, std::uint64_t mask) const {
    std::uint64_t text_head;
    std::memcpy(&text_head, texts_.get() + symbol.text_at, sizeof text_head);
    return ((text_head ^ head) & mask) == 0;
  }
  bool IsKey(const Symbol& symbol, std::string_view key, std::uint16_t length_kind,
             std::uint64_t head) const;
  // A known symbol met again on the line filed under ref_line.
  void Refer(Symbol& symbol, std::int16_t ref_line);
  // The common token's path (suffixed: its name suffix is not empty;
  // kIndexHeld: the index is known not to be given back);
  // ref_line_of gives the line's rounding once the token is known to take
  // it, file_else files every other token.
  template <bool kIndexHeld, typename RefLineOf, typename FileElse>
  void FileCommon(std::string_view token, bool suffixed, RefLineOf ref_line_of, FileElse file_else);
  // Every token the common one's path leaves, with its key built.
  void FileToken(std::string_view token, std::string_view name_suffix, float current_line_number);
  void RefileIndex();
  void GrowTexts(std::size_t needed);
  void FileNewSymbol(std::string_view key, std::uint16_t length_kind, std::uint32_t hash,
                     std::int16_t ref_line);
  static int ChainOf(const Symbol& symbol, std::string_view text);
  // Symbol numbers in store order: chain by chain, each in byte order.
  std::vector<std::uint32_t> StoreOrder() const;

  std::vector<Symbol> symbols_;
  // Ends in kTextsEnd zeros, so the last text's head is read whole too.
  std::unique_ptr<char[]> texts_;
  std::size_t texts_size_ = 0;  // with the zeros at the end
  std::size_t texts_room_ = 0;
  // Given back while the symbols are read, when the report needs room of
  // its own; filed again from the texts if filing goes on.
  mutable SymbolIndex index_;
  RefLists ref_lists_;
  std::string key_buffer_;
  RefLineRounding rounding_;
};

}  // namespace brambler
