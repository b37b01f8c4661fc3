/*
 * Checks the gathered lines against plain vectors filled alongside, one per symbol, and then that
 * clearing leaves no records behind.
 */
#include "store/ref_records.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace brambler {
namespace {

// Records of three symbols, interleaved unevenly and far past one block.
TEST(RefRecordsTest, GathersEachSymbolsLinesInRecordedOrder) {
  RefRecords records;
  std::vector<std::vector<std::int16_t>> expected(3);
  for (int i = 0; i < 200000; ++i) {
    // Symbol 2 takes the multiples of 7 and parity splits the rest: 6 goes to 0, 7 to 2, 9 to 1.
    const std::uint32_t symbol = i % 7 == 0 ? 2 : i % 2;
    // Runs from -32768 to 32767 and starts over at i = 65536.
    const auto line = static_cast<std::int16_t>(i % 65536 - 32768);
    records.Append(symbol, line);
    expected[symbol].push_back(line);
  }
  ASSERT_EQ(records.Count(), 200000u);
  // Asked for four symbols though only 0 to 2 were recorded, hence five starts.
  const RefRecords::BySymbol by_symbol = records.GatherBySymbol(4);
  ASSERT_EQ(by_symbol.starts.size(), 5u);
  for (std::uint32_t s = 0; s < 3; ++s) {
    const std::vector<std::int16_t> lines(by_symbol.lines.begin() + by_symbol.starts[s],
                                          by_symbol.lines.begin() + by_symbol.starts[s + 1]);
    EXPECT_EQ(lines, expected[s]) << "symbol " << s;
  }
  EXPECT_EQ(by_symbol.starts[3], by_symbol.starts[4]);  // a symbol without records
  records.Clear();
  EXPECT_EQ(records.Count(), 0u);
  EXPECT_EQ(records.GatherBySymbol(1).starts, (std::vector<std::size_t>{0, 0}));
}

}  // namespace
}  // namespace brambler
