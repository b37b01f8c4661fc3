#include "store/symbol_index.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace brambler {
namespace {

// Symbols filed under chosen hashes; the key of symbol n is n itself, so
// is_key tells only what the table hands it.
class IndexOfHashes {
 public:
  void File(std::uint32_t hash) {
    const auto number = static_cast<std::uint32_t>(hashes_.size());
    hashes_.push_back(hash);
    if (!index_.HasRoomFor(number)) {
      // Grown as the store grows it: filed again in a larger table.
      index_.Clear(hashes_.size());
      for (std::uint32_t n = 0; n < hashes_.size(); ++n) index_.Insert(hashes_[n], n);
      return;
    }
    index_.Insert(hash, number);
  }
  std::uint32_t Find(std::uint32_t hash, std::uint32_t key) const {
    return index_.Find(hash, [&](std::uint32_t symbol) {
      EXPECT_LT(symbol, hashes_.size()) << "asked about a symbol never filed";
      return symbol == key;
    });
  }
  std::uint32_t Count() const { return static_cast<std::uint32_t>(hashes_.size()); }
  std::uint32_t HashOf(std::uint32_t symbol) const { return hashes_[symbol]; }

 private:
  SymbolIndex index_;
  std::vector<std::uint32_t> hashes_;
};

// Hashes that share their low bits, their high bits, or all of them, and
// the high bits of a free entry, through several growths of the table.
TEST(SymbolIndexTest, EverySymbolIsFoundUnderItsHashThroughGrowth) {
  IndexOfHashes index;
  for (std::uint32_t i = 0; i < 1000; ++i) {
    index.File(i << 20 | 5);      // one place in the table, high bits apart
    index.File(0xFFFF0000u | i);  // high bits all set
    index.File(0xABCD1234u);      // one hash for them all: only the key tells
    index.File(i * 0x9E3779B9u);  // spread
  }
  for (std::uint32_t symbol = 0; symbol < index.Count(); ++symbol) {
    ASSERT_EQ(index.Find(index.HashOf(symbol), symbol), symbol) << "symbol " << symbol;
  }
  EXPECT_EQ(index.Find(0xFFFFFFFFu, index.Count()), SymbolIndex::kNone);
  EXPECT_EQ(index.Find(5, index.Count()), SymbolIndex::kNone);
}

TEST(SymbolIndexTest, ReleasedAndClearedTableFindsNothingFiledBefore) {
  SymbolIndex index;
  index.Insert(0xFFFFFFFFu, 0);
  index.Release();
  EXPECT_TRUE(index.Released());
  index.Clear();
  EXPECT_EQ(index.Find(0xFFFFFFFFu, [](std::uint32_t) { return true; }), SymbolIndex::kNone);
}

}  // namespace
}  // namespace brambler
