#include "platform/reserved_pages.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstddef>

namespace brambler {
namespace {

std::size_t Page() { return static_cast<std::size_t>(sysconf(_SC_PAGESIZE)); }

// What is made usable holds what is written, across the steps it is made
// usable by; nothing past the reserved range is.
TEST(ReservedPagesTest, UsableBytesHoldWhatIsWrittenUpToTheReservedRange) {
  const std::size_t reserved = 64 * Page();
  ReservedPages pages(reserved);
  ASSERT_NE(pages.Data(), nullptr);
  for (const std::size_t bytes : {std::size_t{1}, 3 * Page() + 5, reserved}) {
    ASSERT_TRUE(pages.MakeUsable(bytes)) << bytes;
    EXPECT_GE(pages.Usable(), bytes);
    pages.Data()[bytes - 1] = static_cast<char>(bytes);
  }
  EXPECT_EQ(pages.Data()[0], 1);
  EXPECT_EQ(pages.Data()[3 * Page() + 4], static_cast<char>(3 * Page() + 5));
  EXPECT_FALSE(pages.MakeUsable(reserved + 1));
}

// Given back, the whole pages inside a stretch read as zeros and can be
// written again; the bytes of pages it covers only in part keep their values.
TEST(ReservedPagesTest, GivenBackWholePagesReadAsZerosAndTheRestKeepsItsBytes) {
  const std::size_t page = Page();
  ReservedPages pages(8 * page);
  ASSERT_TRUE(pages.MakeUsable(8 * page));
  char* const data = pages.Data();
  for (std::size_t at = 0; at < 8 * page; ++at) data[at] = 'x';
  pages.GiveBack(page + 1, 5 * page - 1);  // whole pages 2 and 3 only
  for (std::size_t at = 0; at < 8 * page; ++at) {
    const bool given_back = at >= 2 * page && at < 4 * page;
    ASSERT_EQ(data[at], given_back ? 0 : 'x') << "byte " << at;
  }
  data[2 * page] = 'y';
  EXPECT_EQ(data[2 * page], 'y');
  pages.GiveBack(5 * page + 1, 6 * page + 1);  // no whole page: nothing
  for (std::size_t at = 5 * page; at < 7 * page; ++at) ASSERT_EQ(data[at], 'x') << "byte " << at;
}

}  // namespace
}  // namespace brambler
