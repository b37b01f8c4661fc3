#include "platform/short_copy.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

namespace brambler {
namespace {

// Every size up to past memcpy's and from every offset of a word: the bytes
// copied, none around them touched.
TEST(ShortCopyTest, CopiesExactlyTheBytesAsked) {
  std::array<unsigned char, 160> from{};
  for (std::size_t i = 0; i < from.size(); ++i) from[i] = static_cast<unsigned char>(i * 7 + 1);
  for (std::size_t size = 0; size <= 100; ++size) {
    for (std::size_t offset = 0; offset < 8; ++offset) {
      SCOPED_TRACE(testing::Message() << size << " bytes at " << offset);
      std::array<unsigned char, 160> to;
      to.fill(0xEE);
      CopyShort(to.data() + 16 + offset, from.data() + offset, size);
      for (std::size_t i = 0; i < to.size(); ++i) {
        const bool inside = i >= 16 + offset && i < 16 + offset + size;
        ASSERT_EQ(to[i], inside ? from[i - 16] : 0xEE) << i;
      }
    }
  }
}

TEST(ShortCopyTest, PutsWordsLowestByteFirst) {
  unsigned char bytes[12] = {};
  PutLowFirst(bytes, 0x0807060504030201ull);
  PutLowFirst(bytes + 8, 0x0C0B0A09u);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(bytes[i], i + 1) << i;
}

}  // namespace
}  // namespace brambler
