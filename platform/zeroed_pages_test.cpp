#include "platform/zeroed_pages.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <utility>

namespace brambler {
namespace {

unsigned char Pattern(std::size_t at) { return static_cast<unsigned char>(at * 13 + 1); }

// Sizes of the allocator's memory, of a mapping of small pages, of one
// with a huge page and of one with small pages past it: all zero and
// writable to the last byte, and a shrunk one keeps its first bytes.
TEST(ZeroedPagesTest, ZeroedWritableAndShrunkKeepingItsFront) {
  constexpr std::size_t kMiB = std::size_t{1} << 20;
  for (const std::size_t bytes :
       {std::size_t{0}, std::size_t{100}, std::size_t{16384}, kMiB + 3, 2 * kMiB, 3 * kMiB + 5}) {
    SCOPED_TRACE(testing::Message() << bytes << " bytes");
    ZeroedPages pages(bytes);
    ASSERT_NE(pages.Data(), nullptr);
    auto* const data = static_cast<unsigned char*>(pages.Data());
    for (std::size_t at = 0; at < bytes; ++at) ASSERT_EQ(data[at], 0) << at;
    for (std::size_t at = 0; at < bytes; ++at) data[at] = Pattern(at);
    for (const std::size_t kept : {bytes / 2 + 1, std::size_t{0}}) {
      pages.Shrink(kept);
      const auto* const front = static_cast<const unsigned char*>(pages.Data());
      for (std::size_t at = 0; at < kept && at < bytes; ++at) ASSERT_EQ(front[at], Pattern(at));
    }
  }
}

TEST(ZeroedPagesTest, MovedMemoryHasOneOwner) {
  ZeroedPages first(3 << 20);
  static_cast<unsigned char*>(first.Data())[(3 << 20) - 1] = 7;
  ZeroedPages second = std::move(first);
  EXPECT_EQ(first.Data(), nullptr);
  EXPECT_EQ(static_cast<unsigned char*>(second.Data())[(3 << 20) - 1], 7);
  ZeroedPages third(100);
  third = std::move(second);
  EXPECT_EQ(second.Data(), nullptr);
  EXPECT_EQ(static_cast<unsigned char*>(third.Data())[(3 << 20) - 1], 7);
}

}  // namespace
}  // namespace brambler
