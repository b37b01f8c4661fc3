#include "store/symbol_slots.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace brambler {
namespace {

// A record whose key is its number from 1 on and whose hash is chosen, so
// that a test decides which records share a place.
struct Entry {
  std::uint32_t key;
  std::uint32_t hash;
  bool Free() const { return key == 0; }
};

// A chosen hash as the high half of the table's, whose high bits choose the place.
std::uint64_t Wide(std::uint32_t hash) { return std::uint64_t{hash} << 32; }

class TableOfHashes {
 public:
  void File(std::uint32_t hash) {
    const Entry entry{static_cast<std::uint32_t>(hashes_.size() + 1), hash};
    hashes_.push_back(hash);
    slots_.Find(
        Wide(hash), [&](const Entry& filed) { return filed.key == entry.key; },
        [&](Entry& filed) { ADD_FAILURE() << "key " << filed.key << " filed twice"; },
        [&](std::size_t at) {
          slots_.Insert(at, Wide(hash), entry, [](const Entry& filed) { return Wide(filed.hash); });
        });
  }
  // The key found under the hash filed for it, or 0 where none is.
  std::uint32_t Find(std::uint32_t key) {
    std::uint32_t found = 0;
    slots_.Find(
        Wide(HashOf(key)), [&](const Entry& filed) { return filed.key == key; },
        [&](Entry& filed) { found = filed.key; }, [](std::size_t) {});
    return found;
  }
  std::uint32_t HashOf(std::uint32_t key) const {
    return key <= hashes_.size() ? hashes_[key - 1] : 0xFFFFFFFFu;
  }
  std::uint32_t Count() const { return static_cast<std::uint32_t>(hashes_.size()); }
  SymbolSlots<Entry>& Slots() { return slots_; }
  void Unpack() {
    slots_.Unpack([](const Entry& filed) { return Wide(filed.hash); });
  }

 private:
  SymbolSlots<Entry> slots_;
  std::vector<std::uint32_t> hashes_;
};

// Every key 1..count found once among the records.
void ExpectEveryKeyOnce(std::span<const Entry> records, std::uint32_t count) {
  std::vector<int> seen(count + 1);
  for (const Entry& record : records) {
    if (record.Free()) continue;
    ASSERT_GE(record.key, 1u);
    ASSERT_LE(record.key, count);
    ++seen[record.key];
  }
  for (std::uint32_t key = 1; key <= count; ++key) EXPECT_EQ(seen[key], 1) << "key " << key;
}

// Hashes of one place (all of it, or the high bits alone), of the last
// places, whose probes run past the end to the first slot, and spread ones
// enough to take the table through every kind of growth, doubled and by
// halves and thirds.
TEST(SymbolSlotsTest, EveryRecordIsFoundUnderItsHashThroughGrowth) {
  TableOfHashes table;
  for (std::uint32_t i = 0; i < 150000; ++i) {
    if (i < 300) {
      table.File(0xABCD1234u);      // one hash for them all: only the key tells
      table.File(0x12340000u | i);  // one place, low bits apart
      table.File(0xFFFFFFFFu - i);  // the last places
    }
    table.File(i * 0x9E3779B9u);
  }
  EXPECT_EQ(table.Slots().Count(), table.Count());
  for (std::uint32_t key = 1; key <= table.Count(); ++key) ASSERT_EQ(table.Find(key), key);
  EXPECT_EQ(table.Find(table.Count() + 1), 0u);
  ExpectEveryKeyOnce(table.Slots().Slots(), table.Count());
}

// Packed for reading, every record once; filed into a table again, every
// record found, and filing goes on.
TEST(SymbolSlotsTest, PackedRecordsAreFiledAgain) {
  TableOfHashes table;
  for (std::uint32_t i = 0; i < 5000; ++i) table.File(i < 100 ? 0xFFFFFFFFu : i * 0x9E3779B9u);
  const std::span<const Entry> packed = table.Slots().Pack();
  EXPECT_TRUE(table.Slots().Packed());
  ASSERT_EQ(packed.size(), table.Count());
  ExpectEveryKeyOnce(packed, table.Count());
  table.Unpack();
  EXPECT_FALSE(table.Slots().Packed());
  table.File(0xFFFFFFFFu);
  for (std::uint32_t key = 1; key <= table.Count(); ++key) ASSERT_EQ(table.Find(key), key);
}

TEST(SymbolSlotsTest, ClearedTableFindsNothingFiledBefore) {
  for (bool packed : {false, true}) {
    SCOPED_TRACE(packed);
    TableOfHashes table;
    table.File(0xFFFFFFFFu);
    if (packed) table.Slots().Pack();
    table.Slots().Clear();
    EXPECT_FALSE(table.Slots().Packed());
    EXPECT_EQ(table.Slots().Count(), 0u);
    EXPECT_EQ(table.Find(1), 0u);
  }
}

}  // namespace
}  // namespace brambler
