#include "store/ref_lists.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace brambler {
namespace {

// Each list holds the lines appended to it, in order, within its room.
void ExpectLines(const RefLists& lists, const std::vector<RefList>& refs,
                 const std::vector<std::vector<std::int16_t>>& expected, int round) {
  for (std::size_t l = 0; l < refs.size(); ++l) {
    const std::span<const std::int16_t> lines = lists.Lines(refs[l]);
    EXPECT_EQ(std::vector<std::int16_t>(lines.begin(), lines.end()), expected[l])
        << "round " << round << ", list " << l;
    EXPECT_GE(RefLists::Room(RefLists::SizeClass(refs[l])), RefLists::Count(refs[l]));
  }
}

// Lists of very different lengths grow side by side, so that rooms left by
// one are taken by others, some past the rooms whose pages are given back; each
// keeps its lines in recorded order.
TEST(RefListsTest, ListsGrowingSideBySideKeepTheirLines) {
  RefLists lists;
  for (int round = 0; round < 2; ++round) {
    std::vector<RefList> refs(300);
    std::vector<std::vector<std::int16_t>> expected(refs.size());
    for (int i = 0; i < 200000; ++i) {
      // List 0 takes every third line; the others fewer the higher they are.
      const std::size_t list = i % 3 == 0 ? 0 : 1 + (i * 7919u) % (1 + i % refs.size());
      const auto line = static_cast<std::int16_t>(i % 65536 - 32768);
      lists.Append(refs[list], line);
      expected[list].push_back(line);
    }
    ExpectLines(lists, refs, expected, round);
    lists.Clear();
  }
}

// Long lists growing at different rates: the fastest leaves large rooms,
// whose pages are given back, and the two slower ones, of one rate, reach
// each room's size together, where only one of them may take it. Each keeps
// its lines, before and after the lists are cleared.
TEST(RefListsTest, LongListsTakeTheLargeRoomsFasterOnesLeft) {
  RefLists lists;
  for (int round = 0; round < 2; ++round) {
    std::vector<RefList> refs(3);
    std::vector<std::vector<std::int16_t>> expected(refs.size());
    for (int i = 0; i < 400000; ++i) {
      // Lists 0, 1 and 2 take 4, 3 and 3 lines of every 10.
      const int tenth = i % 10;
      const std::size_t list = tenth < 4 ? 0 : tenth < 7 ? 1 : 2;
      const auto line = static_cast<std::int16_t>((i * 31 + round) % 65536 - 32768);
      lists.Append(refs[list], line);
      expected[list].push_back(line);
    }
    ExpectLines(lists, refs, expected, round);
    lists.Clear();
  }
}

}  // namespace
}  // namespace brambler
