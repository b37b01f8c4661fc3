#include "store/symbol_store.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <memory>
#include <new>
#include <span>
#include <utility>

#include "platform/short_copy.h"
#include "store/symbol_key.h"

namespace brambler {
namespace {

// A head as a number that orders heads as their bytes are ordered.
std::uint64_t InByteOrder(std::uint64_t head) {
  if constexpr (std::endian::native == std::endian::little) return __builtin_bswap64(head);
  return head;
}

// A symbol's number with its head in byte order, as the store order sorts them.
struct HeadedSymbol {
  std::uint64_t head;
  std::uint32_t symbol;
  // Free for a sort's own use, in what would be the record's padding; not
  // set when the record is made.
  std::uint32_t place;
};

// A head's byte, counted from the least significant, by a load of its own
// rather than shifted out of the word.
unsigned char ByteOf(const HeadedSymbol& key, std::size_t byte) {
  const std::size_t at = std::endian::native == std::endian::little ? byte : 7 - byte;
  return reinterpret_cast<const unsigned char*>(&key.head)[at];
}

constexpr std::size_t kFewKeys = 32;

// Sorted by head, stably: where they are few, each moved down past the
// larger heads; else by one byte at a time from the least significant on,
// only the bytes that vary among them (the bits of varying). Gives where the
// sorted keys lie, in keys or in spare, so that they are not copied back.
std::span<HeadedSymbol> SortByHead(std::span<HeadedSymbol> keys, HeadedSymbol* spare,
                                   std::uint64_t varying) {
  if (keys.size() <= kFewKeys) {
    for (std::size_t at = 1; at < keys.size(); ++at) {
      const HeadedSymbol key = keys[at];
      std::size_t to = at;
      for (; to > 0 && keys[to - 1].head > key.head; --to) keys[to] = keys[to - 1];
      keys[to] = key;
    }
    return keys;
  }
  // The varying bytes, least significant first; a byte's tallies do not
  // depend on the keys' order, so those of every such byte come from one pass.
  constexpr std::size_t kBytes = sizeof(std::uint64_t);
  std::array<std::size_t, kBytes> bytes{};
  std::size_t byte_count = 0;
  for (std::size_t byte = 0; byte < kBytes; ++byte) {
    if (((varying >> (8 * byte)) & 0xff) != 0) bytes[byte_count++] = byte;
  }
  std::array<std::array<std::uint32_t, 256>, kBytes> tallies;
  for (std::size_t pass = 0; pass < byte_count; ++pass) tallies[pass].fill(0);
  for (const HeadedSymbol& key : keys) {
    for (std::size_t pass = 0; pass < byte_count; ++pass) ++tallies[pass][ByteOf(key, bytes[pass])];
  }
  std::span<HeadedSymbol> from = keys;
  std::span<HeadedSymbol> to(spare, keys.size());
  for (std::size_t pass = 0; pass < byte_count; ++pass) {
    std::array<std::uint32_t, 256>& next = tallies[pass];
    const std::size_t byte = bytes[pass];
    std::uint32_t start = 0;
    for (std::uint32_t& tally : next) start += std::exchange(tally, start);
    for (const HeadedSymbol& key : from) to[next[ByteOf(key, byte)]++] = key;
    std::swap(from, to);
  }
  return from;
}

// Each run of equal heads sorted by its whole texts, when the next head
// differs; the last run, which none follows, after the loop.
template <typename ByText>
void SortEqualHeads(std::span<HeadedSymbol> keys, ByText by_text) {
  std::size_t run = 0;
  for (std::size_t at = 1; at < keys.size(); ++at) {
    if (keys[at].head == keys[at - 1].head) continue;
    if (at - run > 1) std::sort(keys.begin() + run, keys.begin() + at, by_text);
    run = at;
  }
  if (keys.size() - run > 1) std::sort(keys.begin() + run, keys.end(), by_text);
}
}  // namespace

void SymbolStore::ResetStore() {
  slots_.Clear();
  if (texts_room_ < kTextsEnd) GrowTexts(kTextsEnd);
  std::memset(texts_.get(), 0, kTextsEnd);
  texts_size_ = kTextsEnd;
  ref_lists_.Clear();
}

namespace {

std::uint32_t Load32(const char* bytes) {
  std::uint32_t word;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}
// A number-like token's key (its last five bytes, or all of it behind
// blanks) as the head of a word. Read within the token, as one handed over
// alone has no room past it; inline, as every such token asks for one.
[[gnu::always_inline]] inline std::uint64_t NumberKeyHead(std::string_view token) {
  const std::size_t size = token.size();
  if (size >= kNumberKeyLength) {
    const char* const key = token.data() + size - kNumberKeyLength;
    return Load32(key) | std::uint64_t{Load32(key + 1)} << 8;
  }
  const auto byte = [&](std::size_t at) {
    return std::uint64_t{static_cast<unsigned char>(token[at])} << (8 * at);
  };
  const std::uint64_t bytes = byte(0) | byte(std::min<std::size_t>(1, size - 1)) |
                              byte(std::min<std::size_t>(2, size - 1)) | byte(size - 1);
  // The blanks come first in memory, so on a little-endian machine in the low bytes.
  constexpr std::uint64_t kBlanks = 0x2020202020;
  return bytes << (8 * (kNumberKeyLength - size)) | kBlanks >> (8 * size);
}

// The bits of the first length bytes of a word loaded from memory, from a
// table of the store's own: read through the hash's, filing took more steps.
std::uint64_t HeadMask(std::size_t length) {
  static constexpr auto kMasks = HeadMaskTable();
  return kMasks[std::min(length, sizeof(std::uint64_t))];
}

}  // namespace

// Only the last record is compared, so a line number that returns later is
// recorded again. Compared rounded, as stored, so that a line numbered 1.5
// is recorded once too.
[[gnu::always_inline]] inline void SymbolStore::Refer(Symbol& symbol, std::int16_t ref_line) {
  if (LastLineOf(symbol) == ref_line) return;
  SetLastLine(symbol, ref_line);
  ref_lists_.Append(symbol.refs, ref_line);
}

// Nearly every token is a name with no suffix of at most a head's length or
// a number-like token, whose key of five characters is built in a register
// from the token's last five (or fewer, behind blanks): filed from one head
// and hash worked out of the token, by a path that leaves a new symbol and
// every other token to calls at its end.
template <bool kFromLine, typename RefLineOf, typename FileElse>
[[gnu::always_inline]] inline void SymbolStore::FileCommon(std::string_view token, bool suffixed,
                                                           RefLineOf ref_line_of,
                                                           FileElse file_else) {
  const std::size_t size = token.size();
  // On a big-endian machine the hash is not worked out of the head in memory order.
  if (std::endian::native != std::endian::little || (!kFromLine && slots_.Packed())) {
    return file_else();
  }
  // A line's token is never empty: its first byte is read, and a number's
  // length taken, without a test.
  const bool name = kFromLine ? BeginsName(*token.data()) : IsName(token);
  const auto head_of = [this](const char* bytes, std::size_t length) {
    return kFromLine ? SymbolHash::HeadWithRoom(bytes, length, head_masks_)
                     : SymbolHash::HeadOf(bytes, length);
  };
  if (!name) {
    if (!kFromLine && size == 0) return file_else();
    // A line has room past the token: its last five bytes by one load.
    const std::uint64_t bits =
        kFromLine && size >= kNumberKeyLength
            ? head_of(token.data() + size - kNumberKeyLength, kNumberKeyLength) | number_code_
            : ShortKeyBits(NumberKeyHead(token), kNumberKeyLength, false);
    return FileShortBits(bits, ref_line_of());
  }
  // A short name, the commonest token, told first: two tests, not three.
  if (size <= kShortKey) {
    if (suffixed) return file_else();
    const std::uint64_t head = head_of(token.data(), size);
    if constexpr (kFromLine) return FileShortBits(head | name_codes_[size], ref_line_of());
    return FileShortKey(head, size, true, ref_line_of());
  }
  if (suffixed || size > sizeof(std::uint64_t)) return file_else();
  const std::int16_t ref_line = ref_line_of();
  const std::uint64_t head = head_of(token.data(), size);
  const SymbolHash::Key hashed = SymbolHash::HashedHead(head, size, true);
  const auto length_kind = static_cast<std::uint16_t>(size | kNameKind);
  const std::uint64_t mask = kFromLine ? head_masks_[size] : HeadMask(size);
  slots_.Find(
      hashed.hash,
      [&](const Symbol& symbol) {
        return IsLongOf(symbol, length_kind) && HeadMatches(symbol, hashed.head, mask);
      },
      [this, ref_line](Symbol& symbol) { Refer(symbol, ref_line); },
      [&](std::size_t at) { FileNewSymbol(token.data(), length_kind, hashed, ref_line, at); });
}

// A key held in its record is found by one compare of the record's key bits.
[[gnu::always_inline]] inline void SymbolStore::FileShortKey(std::uint64_t head, std::size_t size,
                                                             bool name, std::int16_t ref_line) {
  FileShortBits(ShortKeyBits(head, size, name), ref_line);
}

[[gnu::always_inline]] inline void SymbolStore::FileShortBits(std::uint64_t bits,
                                                              std::int16_t ref_line) {
  const std::uint64_t hash = SymbolHash::HashedWord(bits);
  // The last line shifted out of the compare rather than masked off, so that
  // no mask is formed for each token.
  slots_.Find(
      hash,
      [bits](const Symbol& symbol) { return ((symbol.word ^ bits) << (64 - kLastLineShift)) == 0; },
      [this, ref_line](Symbol& symbol) { Refer(symbol, ref_line); },
      [&](std::size_t at) { FileNewShortSymbol(bits, hash, ref_line, at); });
}

// Converted before anything is filed, so a failing line leaves no half-filed
// symbol; a line number out of range could never repeat a stored one.
void SymbolStore::FlushToken(std::string_view token, std::string_view name_suffix,
                             float current_line_number) {
  FileCommon<false>(
      token, !name_suffix.empty(), [&] { return rounding_.RefLineOf(current_line_number); },
      [&] {
        if (!token.empty()) FileToken(token, name_suffix, rounding_.RefLineOf(current_line_number));
      });
}

// The line is rounded before its first token is filed, as filing it alone
// would round it: a line out of range leaves none of its tokens filed. A
// whole line in range is its own rounding; one past it (or none) is
// rounded from the float, which is past it too.
void SymbolStore::FlushLine(const PendingToken* first, const PendingToken* const end,
                            float current_line_number, std::int32_t whole_line) {
  std::int16_t ref_line = static_cast<std::int16_t>(whole_line);
  if (static_cast<std::uint32_t>(whole_line) + 32768u > 65535u) [[unlikely]] {
    ref_line = rounding_.RefLineOfNew(current_line_number);
  }
  // Filing never packs the records, and files them into a table when packed.
  if (slots_.Packed()) Unpack();
  // Never empty: the loop's end is tested after each token only.
  const PendingToken* token = first;
  do {
    FileCommon<true>(
        token->Text(), token->erase, [ref_line] { return ref_line; },
        [&] { FileToken(token->Text(), token->NameSuffix(), ref_line); });
  } while (++token != end);
}

[[gnu::noinline]] void SymbolStore::FileToken(std::string_view token, std::string_view name_suffix,
                                              std::int16_t ref_line) {
  const bool name = IsName(token);
  if (slots_.Packed()) Unpack();
  // An erased array's name of up to four bytes with its suffix of one is a
  // short key, built in a register.
  if (std::endian::native == std::endian::little && name && name_suffix.size() == 1 &&
      token.size() < kShortKey) {
    const std::uint64_t suffix = static_cast<unsigned char>(name_suffix.front());
    return FileShortKey(
        SymbolHash::HeadOf(token.data(), token.size()) | suffix << (8 * token.size()),
        token.size() + 1, true, ref_line);
  }
  const std::string_view key = KeyOf(token, name_suffix, key_buffer_);
  const auto length_kind = static_cast<std::uint16_t>(key.size() | (name ? kNameKind : 0));
  SymbolHash::Key hashed = SymbolHash::Hashed(key, name);
  // A short key is hashed from the bits its record holds.
  if (key.size() <= kShortKey) {
    hashed.hash = SymbolHash::HashedWord(ShortKeyBits(hashed.head, length_kind));
  }
  static_assert(sizeof(Symbol) == 16);
  slots_.Find(
      hashed.hash,
      [&](const Symbol& symbol) { return IsKey(symbol, key, length_kind, hashed.head); },
      [this, ref_line](Symbol& symbol) { Refer(symbol, ref_line); },
      [&](std::size_t at) { FileNewSymbol(key.data(), length_kind, hashed, ref_line, at); });
}

// Bytes past the head are masked off; the texts end in zeros of a head's
// size, so the last text's head is read whole too.
std::uint64_t SymbolStore::HeadOf(const Symbol& symbol) const {
  if (IsShort(symbol)) return symbol.word & HeadMask(kShortKey);
  std::uint64_t head;
  std::memcpy(&head, texts_.get() + static_cast<std::uint32_t>(symbol.word), sizeof head);
  return head & HeadMask(LengthKindOf(symbol) & ~kNameKind);
}

bool SymbolStore::IsKey(const Symbol& symbol, std::string_view key, std::uint16_t length_kind,
                        std::uint64_t head) const {
  if (key.size() <= kShortKey) return (symbol.word & kKeyBits) == ShortKeyBits(head, length_kind);
  if (!IsLongOf(symbol, length_kind)) return false;
  return std::memcmp(TextOf(symbol).data(), key.data(), key.size()) == 0;
}

// Inline, as a growing table asks for one a record.
[[gnu::always_inline]] inline SymbolHash::Key SymbolStore::HashOf(const Symbol& symbol) const {
  if (IsShort(symbol)) {
    return {symbol.word & HeadMask(kShortKey), SymbolHash::HashedWord(symbol.word & kKeyBits)};
  }
  const bool name = IsNameKey(symbol);
  // A stored text's head is one load; on a little-endian machine it is
  // the head the hash is worked out of.
  return std::endian::native == std::endian::little
             ? SymbolHash::HashedFrom(HeadOf(symbol), TextOf(symbol), name)
             : SymbolHash::Hashed(TextOf(symbol), name);
}

// Out of line, as it is rare: inlined, the new table's making gave every
// line's filing a larger frame and a register held for the name suffix.
[[gnu::noinline]] void SymbolStore::Unpack() {
  slots_.Unpack([this](const Symbol& symbol) { return HashOf(symbol).hash; });
}

void SymbolStore::FileNewSymbol(const char* text_bytes, std::uint16_t length_kind,
                                SymbolHash::Key hashed, std::int16_t ref_line, std::size_t at) {
  const std::size_t length = length_kind & ~kNameKind;
  Symbol symbol;
  if (length <= kShortKey) {
    symbol = {ref_lists_.Start(ref_line),
              ShortKeyBits(hashed.head, length_kind) | LastLineBits(ref_line)};
  } else {
    // Texts are placed by 32 bits: beyond them the run is out of memory.
    if (texts_size_ + length > UINT32_MAX) throw std::bad_alloc();
    const std::size_t text_at = texts_size_ - kTextsEnd;
    // The key takes the place of the zeros at the end, which follow it again.
    if (texts_size_ + length > texts_room_) GrowTexts(texts_size_ + length);
    char* const text = texts_.get() + text_at;
    // A key of a head's length at most is its head, stored at once; the
    // zeros after it overlap what the store wrote past it.
    if (std::endian::native == std::endian::little && length <= sizeof hashed.head) {
      std::memcpy(text, &hashed.head, sizeof hashed.head);
    } else {
      CopyShort(text, text_bytes, length);
    }
    std::memset(text + length, 0, kTextsEnd);
    texts_size_ += length;
    symbol = {ref_lists_.Start(ref_line),
              text_at | std::uint64_t{length_kind} << 32 | LastLineBits(ref_line)};
  }
  slots_.Insert(at, hashed.hash, symbol,
                [this](const Symbol& filed) { return HashOf(filed).hash; });
}

// Apart from FileNewSymbol, which saves more registers for a long key's text.
void SymbolStore::FileNewShortSymbol(std::uint64_t key_bits, std::uint64_t hash,
                                     std::int16_t ref_line, std::size_t at) {
  Symbol symbol{ref_lists_.Start(ref_line), key_bits};
  // Written by its bytes, not shifted into place: the shift of the line's
  // number would be hoisted to the start of every line's filing loop.
  SetLastLine(symbol, ref_line);
  slots_.Insert(at, hash, symbol, [this](const Symbol& filed) { return HashOf(filed).hash; });
}

// Doubled: what doubling leaves empty is never written, so it takes no
// memory, and each byte is copied half as often as by steps of a quarter.
void SymbolStore::GrowTexts(std::size_t needed) {
  const std::size_t room = std::max(needed, 2 * texts_room_);
  auto texts = std::make_unique_for_overwrite<char[]>(room);
  if (texts_size_ != 0) std::memcpy(texts.get(), texts_.get(), texts_size_);
  texts_ = std::move(texts);
  texts_room_ = room;
}

// A name's key begins with the name, so it tells its own chain.
int SymbolStore::ChainOf(const Symbol& symbol, std::string_view text) {
  return IsNameKey(symbol) ? NameKeyBucket(text) : NumberKeyBucket(text);
}

std::int64_t SymbolStore::SymbolCount() const { return static_cast<std::int64_t>(slots_.Count()); }

// Told by the lists rather than counted as filed: filing a reference stays one store less.
std::int64_t SymbolStore::ReferenceCount() const {
  std::int64_t count = 0;
  // A free slot's list is empty.
  for (const Symbol& symbol : slots_.Slots()) count += RefLists::Count(symbol.refs);
  return count;
}

namespace {

// A number-like key's chain by its first two bytes, as NumberKeyBucket's
// common path tells it: the tens of a digit or none of a blank, and the units
// of a digit. Any other pair sums to kOtherPair or more.
constexpr unsigned kOtherPair = 0x100;
constexpr auto kTensOf = [] {
  std::array<std::uint16_t, 256> tens{};
  tens.fill(kOtherPair);
  tens[' '] = 0;
  for (unsigned digit = 0; digit < 10; ++digit) tens['0' + digit] = 10 * digit;
  return tens;
}();
constexpr auto kUnitsOf = [] {
  std::array<std::uint16_t, 256> units{};
  units.fill(kOtherPair);
  for (unsigned digit = 0; digit < 10; ++digit) units['0' + digit] = digit;
  return units;
}();

// Number-like keys that share their first two bytes and end in three blanks
// or digits (nearly all of them) have one of 11 * 11 * 11 endings: a chain
// of them is put in order by placing each at its ending's place and reading
// the places out, where counting passes take one pass a varying byte.
constexpr std::size_t kEndingPlaces = 11 * 11 * 11;
// What a byte that is neither adds: no less than the places of the endings,
// so that its key's sum lands among the places behind them, which are never
// free, and one test tells both a byte that is neither and a place taken.
constexpr std::uint16_t kNoEnding = kEndingPlaces;
constexpr std::size_t kPlaceSums = 3 * kNoEnding + 1;
constexpr std::uint32_t kFreePlace = ~std::uint32_t{0};
constexpr std::uint32_t kNeverFree = 0;
// The heads' bytes that hold the ending, in byte order.
constexpr std::uint64_t kEndingBytes = 0x0000'ffff'ff00'0000;
constexpr std::uint64_t kPastEndingBytes = 0x0000'0000'00ff'ffff;

template <unsigned kWeight>
constexpr auto kEndingPlaceOf = [] {
  std::array<std::uint16_t, 256> places{};
  places.fill(kNoEnding);
  places[' '] = 0;
  for (unsigned digit = 0; digit < 10; ++digit) places['0' + digit] = (digit + 1) * kWeight;
  return places;
}();

// at, and one more where symbol is a key's rather than a free place's: by
// the carry of one compare with the free mark, where the compiler sets a
// byte from the flags, widens it and adds it.
std::size_t PastTaken(std::size_t at, std::uint32_t symbol) {
#if defined(__GNUC__) && defined(__x86_64__)
  static_assert(kFreePlace == ~std::uint32_t{0});
  __asm__("cmpl $-1, %k1\n\tadcq $0, %0" : "+r"(at) : "r"(symbol) : "cc");
  return at;
#else
  return at + (symbol != kFreePlace);
#endif
}

// keys into members by their endings, through places (kEndingPlaces free
// places, left free, then those up to kPlaceSums never free); false where a
// byte is neither or two keys share an ending (texts longer than their
// heads), with members as they were.
bool SortByEnding(std::span<const HeadedSymbol> keys, std::span<std::uint32_t> members,
                  std::uint32_t* places) {
  for (const HeadedSymbol& key : keys) {
    const unsigned place = kEndingPlaceOf<121>[ByteOf(key, 5)] +
                           kEndingPlaceOf<11>[ByteOf(key, 4)] + kEndingPlaceOf<1>[ByteOf(key, 3)];
    if (places[place] != kFreePlace) {
      std::fill_n(places, kEndingPlaces, kFreePlace);
      return false;
    }
    places[place] = key.symbol;
  }
  // A free place is written over by the next key's, so nothing is written past the last.
  std::size_t at = 0;
  for (std::size_t place = 0; at < members.size(); ++place) {
    const std::uint32_t symbol = std::exchange(places[place], kFreePlace);
    members[at] = symbol;
    at = PastTaken(at, symbol);
  }
  return true;
}

// A name's bytes ranked in byte order: the zero bytes past its end, the
// type marks, an array's parenthesis, the point, the digits and the letters; a byte of no rank
// (kNoRank, which a rank's low bits tell apart) leaves a chain to the
// counting passes.
constexpr std::uint8_t kNoRank = 0x80;
constexpr std::size_t kRanks = 43;
constexpr auto kNameRanks = [] {
  std::array<std::uint8_t, 256> ranks{};
  ranks.fill(kNoRank | (kRanks - 1));
  std::uint8_t rank = 0;
  for (unsigned byte = 0; byte < ranks.size(); ++byte) {
    const bool named = byte == 0 || byte == '!' || byte == '#' || byte == '$' || byte == '%' ||
                       byte == '(' || byte == '.' || (byte >= '0' && byte <= '9') ||
                       (byte >= 'A' && byte <= 'Z');
    if (named) ranks[byte] = rank++;
  }
  return ranks;
}();
// The second and the third byte's part of a place among kRanks * kRanks,
// each by one look-up; a byte of no rank sets a bit of its own above any place.
constexpr unsigned kPlaceBits = 0x3fff;
static_assert(kRanks * kRanks <= kPlaceBits);
template <unsigned kWeight, unsigned kUnranked>
constexpr auto kPairPart = [] {
  std::array<std::uint16_t, 256> parts{};
  for (std::size_t byte = 0; byte < parts.size(); ++byte) {
    const unsigned rank = kNameRanks[byte];
    parts[byte] = static_cast<std::uint16_t>((rank & (kNoRank - 1)) * kWeight |
                                             ((rank & kNoRank) != 0 ? kUnranked : 0));
  }
  return parts;
}();
// Where fewer, the counting passes cost less than the pairs' tallies.
constexpr std::size_t kPairSortKeys = 512;
constexpr std::size_t kByteSortKeys = 64;

// Names of one chain, which share their first byte, into spare by their
// next two at once, then each moved down past the larger heads, which stay
// among the few that share those three bytes: one pass of counting where
// the bytes' own passes take six or more. Empty where a byte has no rank or
// more than kFewKeys share three bytes, with spare as it was. ties: whether
// two sorted keys share a head, told as each key is moved down.
template <std::size_t kBytes>
std::span<HeadedSymbol> SortByPair(std::span<HeadedSymbol> keys, HeadedSymbol* spare, bool& ties) {
  static_assert(kBytes == 1 || kBytes == 2);
  std::array<std::uint32_t, (kBytes == 2 ? kRanks * kRanks : kRanks) + 1> starts{};
  unsigned ranks = 0;
  // The bytes by loads of their own, where shifted out of the head each takes two steps more.
  for (HeadedSymbol& key : keys) {
    const unsigned place = kBytes == 2 ? kPairPart<kRanks, 0x8000>[ByteOf(key, 6)] +
                                             kPairPart<1, 0x4000>[ByteOf(key, 5)]
                                       : kPairPart<1, 0x4000>[ByteOf(key, 6)];
    ranks |= place;
    key.place = place & kPlaceBits;
    ++starts[key.place + 1];
  }
  if ((ranks & ~kPlaceBits) != 0) return {};
  std::uint32_t most = 0;
  for (std::size_t place = 1; place < starts.size(); ++place) {
    most = std::max(most, starts[place]);
    starts[place] += starts[place - 1];
  }
  if (most > kFewKeys) return {};
  for (const HeadedSymbol& key : keys) spare[starts[key.place]++] = key;
  const std::span<HeadedSymbol> sorted(spare, keys.size());
  for (std::size_t at = 1; at < sorted.size(); ++at) {
    // Most keys are alone in their place, so already after the one before.
    if (sorted[at - 1].head < sorted[at].head) continue;
    const HeadedSymbol key = sorted[at];
    std::size_t to = at;
    for (; to > 0 && sorted[to - 1].head > key.head; --to) sorted[to] = sorted[to - 1];
    sorted[to] = key;
    // No later key comes between two of one head.
    ties |= to > 0 && sorted[to - 1].head == key.head;
  }
  return sorted;
}

}  // namespace

std::vector<std::uint32_t> SymbolStore::StoreOrder() const {
  const std::span<const Symbol> symbols = slots_.Slots();
  // Both forms of the record keep the name's kind in the same bit.
  constexpr std::uint64_t kNameBit = std::uint64_t{kNameKind} << 32;
  static_assert((std::uint64_t{1} << 7 << kCodeShift) == kNameBit);
  // A chain is told by the head's first two bytes, read at once; only the
  // pairs that are not digits are read from the text, and those are few (two
  // blanks before a number of three digits), so the last one is kept.
  std::uint32_t other_pair = ~std::uint32_t{0};
  unsigned other_chain = 0;
  const auto chain_of = [&](const Symbol& symbol) -> unsigned {
    const std::uint64_t head = InByteOrder(HeadOf(symbol));
    const auto first = static_cast<unsigned>(head >> 56);
    if ((symbol.word & kNameBit) != 0) return first + 1;
    const auto pair = static_cast<std::uint32_t>(head >> 48);
    const unsigned chain = kTensOf[first] + kUnitsOf[pair & 0xff];
    if (chain < kOtherPair) return chain;
    if (pair != other_pair) {
      other_pair = pair;
      other_chain = static_cast<unsigned>(ChainOf(symbol, TextOf(symbol)));
    }
    return other_chain;
  };
  // Counted into their chains, then each chain sorted by its keys' first
  // eight bytes (the head, read at once); the rest of the text decides only
  // between keys that share them. No two symbols of one chain have the same
  // text, so the order the records lie in does not show.
  // A number's pair past the last chain is counted as it is, with no clamp:
  // those counts lie behind the last chain's and join it once counted.
  constexpr int kCountedChains = 100;
  std::array<std::uint32_t, kCountedChains + 1> starts{};
  std::vector<std::uint8_t> chains(symbols.size());
  // Counted before the byte is stored, as a byte's store could alias what the
  // loop holds; the bytes' place and the records' end are plain values, which
  // no store can change.
  std::uint8_t* chain_at = chains.data();
  const auto count = [&](const Symbol& symbol) {
    const unsigned chain = chain_of(symbol);
    ++starts[chain + 1];
    *chain_at++ = static_cast<std::uint8_t>(chain);
  };
  // Two a step, as the chains' scatter.
  const Symbol* symbol = symbols.data();
  const Symbol* const pairs_end = symbol + (symbols.size() & ~std::size_t{1});
  for (; symbol != pairs_end; symbol += 2) {
    count(symbol[0]);
    count(symbol[1]);
  }
  if (symbol != symbols.data() + symbols.size()) count(*symbol);
  for (int chain = 0; chain < kCountedChains; ++chain) starts[chain + 1] += starts[chain];
  std::array<std::uint32_t, kCountedChains> next{};
  std::copy_n(starts.begin(), kCountedChains, next.begin());
  std::vector<std::uint32_t> order(symbols.size());
  {
    // Two symbols a step, so that the loop's own steps are paid once for two,
    // by pointers and both chains read before either store (a byte's read
    // may see any store, so an index is worked out again after each).
    std::uint32_t* const placed = order.data();
    const std::uint8_t* chain = chains.data();
    const std::uint8_t* const pairs_end = chain + (chains.size() & ~std::size_t{1});
    std::uint64_t s = 0;
    for (; chain != pairs_end; chain += 2, s += 2) {
      const unsigned first = chain[0];
      const unsigned second = chain[1];
      placed[next[first]++] = static_cast<std::uint32_t>(s);
      placed[next[second]++] = static_cast<std::uint32_t>(s + 1);
    }
    if (s < chains.size()) placed[next[*chain]++] = static_cast<std::uint32_t>(s);
  }
  chains = {};
  starts[kBucketCount] = starts[kCountedChains];
  std::uint32_t longest = 0;
  for (int chain = 0; chain < kBucketCount; ++chain) {
    longest = std::max(longest, starts[chain + 1] - starts[chain]);
  }
  const auto headed = std::make_unique_for_overwrite<HeadedSymbol[]>(longest);
  const auto spare = std::make_unique_for_overwrite<HeadedSymbol[]>(longest);
  const auto by_text = [this, symbols](const HeadedSymbol& a, const HeadedSymbol& b) {
    return TextOf(symbols[a.symbol]) < TextOf(symbols[b.symbol]);
  };
  std::vector<std::uint32_t> ending_places;
  for (int chain = 0; chain < kBucketCount; ++chain) {
    const std::span<std::uint32_t> members(order.begin() + starts[chain],
                                           order.begin() + starts[chain + 1]);
    const std::span<HeadedSymbol> unsorted(headed.get(), members.size());
    // A bit that varies among the heads is set in some and clear in others.
    std::uint64_t any_set = 0;
    std::uint64_t all_set = ~std::uint64_t{0};
    const auto take = [&](HeadedSymbol& key, std::uint32_t symbol) {
      const std::uint64_t head = InByteOrder(HeadOf(symbols[symbol]));
      key.head = head;
      key.symbol = symbol;
      any_set |= head;
      all_set &= head;
    };
    // Two a step by pointers, as the chains' scatter.
    const std::uint32_t* member = members.data();
    HeadedSymbol* key = unsorted.data();
    const std::uint32_t* const pairs_end = member + (members.size() & ~std::size_t{1});
    for (; member != pairs_end; member += 2, key += 2) {
      const std::uint32_t first = member[0];
      const std::uint32_t second = member[1];
      take(key[0], first);
      take(key[1], second);
    }
    if (member != members.data() + members.size()) take(key[0], member[0]);
    const std::uint64_t varying = any_set & ~all_set;
    if (members.size() > kFewKeys && (varying & ~kEndingBytes) == 0 &&
        (any_set & kPastEndingBytes) == 0) {
      if (ending_places.empty()) {
        ending_places.assign(kPlaceSums, kNeverFree);
        std::fill_n(ending_places.begin(), kEndingPlaces, kFreePlace);
      }
      if (SortByEnding(unsorted, members, ending_places.data())) continue;
    }
    std::span<HeadedSymbol> keys;
    bool ties = false;
    // The last chain's names need not share their first byte.
    if (members.size() >= kByteSortKeys && (symbols[members[0]].word & kNameBit) != 0 &&
        (varying >> 56) == 0) {
      keys = members.size() >= kPairSortKeys ? SortByPair<2>(unsorted, spare.get(), ties)
                                             : SortByPair<1>(unsorted, spare.get(), ties);
    }
    if (!keys.empty()) {
      for (std::size_t at = 0; at < members.size(); ++at) members[at] = keys[at].symbol;
    } else {
      keys = SortByHead(unsorted, spare.get(), varying);
      // Equal heads (of texts longer than a head, or of texts that differ in
      // zero bytes at their ends) are rare: told by the sorted neighbours as
      // the order is copied out, rather than by each symbol's length beforehand.
      if (keys.empty()) continue;
      members[0] = keys[0].symbol;
      for (std::size_t at = 1; at < members.size(); ++at) {
        members[at] = keys[at].symbol;
        ties |= keys[at].head == keys[at - 1].head;
      }
    }
    if (!ties) continue;
    SortEqualHeads(keys, by_text);
    for (std::size_t at = 0; at < members.size(); ++at) members[at] = keys[at].symbol;
  }
  return order;
}

void SymbolStore::VisitSymbols(const SymbolVisit& visit) const {
  const std::span<const Symbol> symbols = slots_.Pack();
  for (std::uint32_t symbol : StoreOrder()) {
    const Symbol& s = symbols[symbol];
    visit(TextOf(s), ref_lists_.Lines(s.refs));
  }
}

}  // namespace brambler
