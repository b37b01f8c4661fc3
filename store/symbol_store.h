#pragma once

#include <array>
#include <bit>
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
#include "store/symbol_hash.h"
#include "store/symbol_key.h"
#include "store/symbol_slots.h"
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
  using TokenSink::FlushLine;
  void FlushLine(const PendingToken* first, const PendingToken* end, float current_line_number,
                 std::int32_t whole_line) override;
  void VisitSymbols(const SymbolVisit& visit) const override;
  std::int64_t SymbolCount() const override;
  std::int64_t ReferenceCount() const override;

 private:
  // What filing a known symbol of a key of up to five bytes (nearly all)
  // reads lies in one record of 16 bytes, in its slot of the table: the key's bytes with its length
  // and kind, compared at once, and the line it was last filed under, so that a repeat in a line is
  // found without its references. A longer key's text lies in texts_.
  struct Symbol {
    RefList refs;
    // The last RefLine in the top 16 bits. Below them, short: the key's bytes
    // in the order of memory, zero-padded, and a code with kShortCode set in
    // the sixth byte; long: its text's place in texts_ in the low 32 bits and
    // its length_kind above, whose high byte never has kShortCode set.
    std::uint64_t word;
    // A free slot's record is all zeros, which no symbol's word is.
    bool Free() const { return word == 0; }
  };
  static constexpr std::uint16_t kNameKind = 0x8000;
  static constexpr std::size_t kTextsEnd = sizeof(std::uint64_t);
  // The longest key held in its record: none on a big-endian machine, where
  // the bytes of a word do not lie in the order of its numbers.
  static constexpr std::size_t kShortKey = std::endian::native == std::endian::little ? 5 : 0;
  static constexpr int kCodeShift = 40;
  static constexpr int kLastLineShift = 48;
  static constexpr std::uint64_t kShortCode = 0x40;
  static constexpr std::uint64_t kKeyBits = (std::uint64_t{1} << kLastLineShift) - 1;

  // A short key's bits (below the last line) out of its head, length and kind.
  static constexpr std::uint64_t ShortKeyBits(std::uint64_t head, std::size_t length, bool name) {
    return head | (kShortCode | length | std::uint64_t{name} << 7) << kCodeShift;
  }
  static std::uint64_t ShortKeyBits(std::uint64_t head, std::uint16_t length_kind) {
    return ShortKeyBits(head, length_kind & ~kNameKind, (length_kind & kNameKind) != 0);
  }
  static bool IsShort(const Symbol& symbol) {
    return ((symbol.word >> kCodeShift) & kShortCode) != 0;
  }
  static std::uint16_t LengthKindOf(const Symbol& symbol) {
    const auto code = static_cast<std::uint16_t>((symbol.word >> kCodeShift) & 0xff);
    if (IsShort(symbol)) return static_cast<std::uint16_t>((code & 0x3f) | ((code & 0x80) << 8));
    return static_cast<std::uint16_t>(symbol.word >> 32);
  }
  // The last line's bytes, read and written alone, as filing a repeat does.
  static constexpr std::size_t kLastLineAt =
      std::endian::native == std::endian::little ? kLastLineShift / 8 : 0;
  static std::int16_t LastLineOf(const Symbol& symbol) {
    std::int16_t line;
    std::memcpy(&line, reinterpret_cast<const char*>(&symbol.word) + kLastLineAt, sizeof line);
    return line;
  }
  static void SetLastLine(Symbol& symbol, std::int16_t line) {
    std::memcpy(reinterpret_cast<char*>(&symbol.word) + kLastLineAt, &line, sizeof line);
  }
  static std::uint64_t LastLineBits(std::int16_t ref_line) {
    return std::uint64_t{static_cast<std::uint16_t>(ref_line)} << kLastLineShift;
  }
  // Whether the symbol's key is long and of length_kind.
  static bool IsLongOf(const Symbol& symbol, std::uint16_t length_kind) {
    return ((symbol.word >> 32) & 0xffff) == length_kind;
  }
  // Whether a long key's text begins with head's bytes under mask.
  bool HeadMatches(const Symbol& symbol, std::uint64_t head, std::uint64_t mask) const {
    std::uint64_t text_head;
    std::memcpy(&text_head, texts_.get() + static_cast<std::uint32_t>(symbol.word),
                sizeof text_head);
    return ((text_head ^ head) & mask) == 0;
  }
  static bool IsNameKey(const Symbol& symbol) { return (LengthKindOf(symbol) & kNameKind) != 0; }
  std::string_view TextOf(const Symbol& symbol) const {
    const std::size_t length = LengthKindOf(symbol) & ~kNameKind;
    if (IsShort(symbol)) return {reinterpret_cast<const char*>(&symbol.word), length};
    return {texts_.get() + static_cast<std::uint32_t>(symbol.word), length};
  }
  // The first eight bytes of the symbol's text, zero-padded, in the order
  // of memory: on a little-endian machine what Hashed gives as its head.
  std::uint64_t HeadOf(const Symbol& symbol) const;
  bool IsKey(const Symbol& symbol, std::string_view key, std::uint16_t length_kind,
             std::uint64_t head) const;
  // A known symbol met again on the line filed under ref_line.
  void Refer(Symbol& symbol, std::int16_t ref_line);
  // The hash a symbol's key was filed under.
  SymbolHash::Key HashOf(const Symbol& symbol) const;
  // The common token's path (suffixed: its name suffix is not empty;
  // kFromLine: the token lies in a line handed over whole, so the records
  // are known not to be packed and the line's room past its end may be read);
  // ref_line_of gives the line's rounding once the token is known to take
  // it, file_else files every other token.
  template <bool kFromLine, typename RefLineOf, typename FileElse>
  void FileCommon(std::string_view token, bool suffixed, RefLineOf ref_line_of, FileElse file_else);
  // A key held in its record is hashed from its key bits (ShortKeyBits), as
  // a growing table finds them in the record's word.
  void FileShortKey(std::uint64_t head, std::size_t size, bool name, std::int16_t ref_line);
  void FileShortBits(std::uint64_t bits, std::int16_t ref_line);
  // Every token (not empty) the common one's path leaves, with its key built.
  void FileToken(std::string_view token, std::string_view name_suffix, std::int16_t ref_line);
  // The packed records filed into a table again.
  void Unpack();
  void GrowTexts(std::size_t needed);
  // A short key's symbol of its key's bits (ShortKeyBits).
  void FileNewShortSymbol(std::uint64_t key_bits, std::uint64_t hash, std::int16_t ref_line,
                          std::size_t at);
  // A short key's text is its head: text_bytes is read only for a long one.
  void FileNewSymbol(const char* text_bytes, std::uint16_t length_kind, SymbolHash::Key hashed,
                     std::int16_t ref_line, std::size_t at);
  static int ChainOf(const Symbol& symbol, std::string_view text);
  // The packed records' places in store order: chain by chain, each in byte order.
  std::vector<std::uint32_t> StoreOrder() const;

  // Packed while the symbols are read, when the report needs room of its
  // own; filed into a table again if filing goes on.
  mutable SymbolSlots<Symbol> slots_;
  // Ends in kTextsEnd zeros, so the last text's head is read whole too.
  std::unique_ptr<char[]> texts_;
  std::size_t texts_size_ = 0;  // with the zeros at the end
  std::size_t texts_room_ = 0;
  RefLists ref_lists_;
  std::string key_buffer_;
  RefLineRounding rounding_;
  // A line's key masked by a table at the store's own address: the filing
  // loop holds that in a register, where the constant's would be formed
  // anew for each token.
  std::array<std::uint64_t, sizeof(std::uint64_t) + 1> head_masks_ = HeadMaskTable();
  // A short name's code bits by its length, beside the masks: one OR where
  // the length would be shifted into place and the kind's bits added.
  std::array<std::uint64_t, kShortKey + 1> name_codes_ = [] {
    std::array<std::uint64_t, kShortKey + 1> codes{};
    for (std::size_t length = 0; length < codes.size(); ++length) {
      codes[length] = ShortKeyBits(0, length, true);
    }
    return codes;
  }();
  // A number-like key's code bits, read as an operand like the names'.
  std::uint64_t number_code_ = ShortKeyBits(0, kNumberKeyLength, false);
};

}  // namespace brambler
