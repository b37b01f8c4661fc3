#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <new>
#include <span>
#include <type_traits>
#include <utility>

#include "platform/zeroed_pages.h"

namespace brambler {

// The symbols' records held in an open addressing table themselves, so that
// finding a known symbol reads its record alone, where an index would be
// read before it. A record of zero bytes is a free slot, which its Free()
// tells; records are moved as bytes.
// To be read in order, the records are packed at the front and the rest is
// given back, as the report needs room of its own; filing again files them
// into a table again.
template <typename Record>
class SymbolSlots {
  static_assert(std::is_trivially_copyable_v<Record>);

 public:
  SymbolSlots() { Clear(); }
  // Empty, of the first size; the old table goes before the new one comes.
  void Clear() {
    memory_ = ZeroedPages();
    memory_ = Allocated(kFirstSize);
    size_ = kFirstSize;
    bytes_ = size_ * sizeof(Record);
    count_ = 0;
    packed_ = false;
  }
  std::size_t Count() const { return count_; }
  bool Packed() const { return packed_; }

  // Calls known(record) with the record filed under hash for which
  // is_key holds, else fresh(at) with the free slot the probe ends at, each
  // where the probe ends rather than told apart after it; not while Packed().
  template <typename IsKey, typename Known, typename Fresh>
  void Find(std::uint64_t hash, IsKey is_key, Known known, Fresh fresh) {
    char* const slots = reinterpret_cast<char*>(Table());
    // By the slot's byte offset: the slot's address is then one add.
    for (std::size_t at = OffsetOf(hash);;) {
      Record& record = *reinterpret_cast<Record*>(slots + at);
      if (is_key(record)) return known(record);
      if (record.Free()) return fresh(at / sizeof(Record));
      at += sizeof(Record);
      // The probe runs past the last slot rarely: a jump, not a choice of values.
      if (at == bytes_) [[unlikely]] {
        at = 0;
      }
    }
  }

  // Files record, of hash, in the free slot at that Find(hash) gave;
  // hash_of(record) gives each record's hash when the table grows.
  template <typename HashOf>
  void Insert(std::size_t at, std::uint64_t hash, const Record& record, HashOf hash_of) {
    if ((count_ + 1) * 4 > size_ * 3) at = Grown(hash, hash_of);
    Table()[at] = record;
    ++count_;
  }

  // Every slot: in the table, free ones among them, or the packed records.
  std::span<const Record> Slots() const { return {Table(), packed_ ? count_ : size_}; }
  // The records packed at the front, in the order of their slots, and the
  // rest of the table given back.
  std::span<const Record> Pack() {
    if (!packed_) {
      // Every slot copied, a free one overwritten by the next: no branch
      // on slots that are free by chance.
      Record* const slots = Table();
      std::size_t to = 0;
      // Eight slots a step: the loop's own test costs as much as a slot's copy.
#pragma GCC unroll 8
      for (std::size_t at = 0; at < size_; ++at) {
        slots[to] = slots[at];
        to += !slots[at].Free();
      }
      memory_.Shrink(to * sizeof(Record));
      packed_ = true;
    }
    return Slots();
  }
  // Packed records filed into a table again.
  template <typename HashOf>
  void Unpack(HashOf hash_of) {
    std::size_t size = kFirstSize;
    while ((count_ + 1) * 4 > size * 3) size = Larger(size);
    Refile(size, hash_of);
  }

 private:
  static constexpr std::size_t kFirstSize = 1024;

  // Grown sixteenfold while small: a small table's room costs little, and
  // every step refiles every record. From kSteppedFrom slots of a power of
  // two and 1.5 times one in turn, so that a large table at most three
  // quarters full stays near the records' own size.
  static constexpr std::size_t kSteppedFrom = std::size_t{1} << 17;
  static std::size_t Larger(std::size_t size) {
    if (size < kSteppedFrom) return std::min(16 * size, kSteppedFrom);
    return (size & (size - 1)) == 0 ? size / 2 * 3 : size / 3 * 4;
  }
  // The hash's place among size_ slots, by the high half of its product
  // with the size: the hash's high bits, the best mixed, choose it.
  std::size_t PlaceOf(std::uint64_t hash) const {
#if defined(__SIZEOF_INT128__)
    return static_cast<std::size_t>((static_cast<unsigned __int128>(hash) * size_) >> 64);
#else
    return static_cast<std::size_t>(((hash >> 32) * size_) >> 32);
#endif
  }
  // PlaceOf's slot's byte offset, from the product with the table's bytes:
  // the bits below a slot's size are the fraction's, cleared.
  std::size_t OffsetOf(std::uint64_t hash) const {
    static_assert((sizeof(Record) & (sizeof(Record) - 1)) == 0);
#if defined(__SIZEOF_INT128__)
    return static_cast<std::size_t>((static_cast<unsigned __int128>(hash) * bytes_) >> 64) &
           ~(sizeof(Record) - 1);
#else
    return PlaceOf(hash) * sizeof(Record);
#endif
  }
  std::size_t FreeSlot(std::uint64_t hash) const {
    const Record* const slots = Table();
    std::size_t at = PlaceOf(hash);
    while (!slots[at].Free()) at = at + 1 == size_ ? 0 : at + 1;
    return at;
  }
  Record* Table() const { return static_cast<Record*>(memory_.Data()); }
  // Zeroed pages: a free slot costs no write.
  static ZeroedPages Allocated(std::size_t size) {
    // Places are told by 32 bits.
    if (size > UINT32_MAX) throw std::bad_alloc();
    return ZeroedPages(size * sizeof(Record));
  }
  // The table grown, and the free slot for hash in it. Out of line, as it
  // is rare: filing a new record saves fewer registers.
  template <typename HashOf>
  [[gnu::noinline]] std::size_t Grown(std::uint64_t hash, HashOf hash_of) {
    Refile(Larger(size_), hash_of);
    return FreeSlot(hash);
  }
  // The records, in a table of size slots; where it cannot be had, they
  // stay where they are.
  template <typename HashOf>
  void Refile(std::size_t size, HashOf hash_of) {
    const std::span<const Record> old_slots = Slots();
    const ZeroedPages old = std::exchange(memory_, Allocated(size));
    size_ = size;
    bytes_ = size * sizeof(Record);
    packed_ = false;
    Record* const slots = Table();
    for (const Record& record : old_slots) {
      if (!record.Free()) slots[FreeSlot(hash_of(record))] = record;
    }
  }

  ZeroedPages memory_;
  std::size_t size_ = 0;
  std::size_t bytes_ = 0;  // size_ slots' bytes
  std::size_t count_ = 0;
  bool packed_ = false;
};

}  // namespace brambler
