#include "platform/reserved_pages.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/resource.h>

#include <cstddef>
#include <cstdlib>

#include "platform/pages.h"

namespace brambler {
namespace {

// What is made usable holds what is written, across the steps it is made
// usable by; nothing past the reserved range is.
TEST(ReservedPagesTest, UsableBytesHoldWhatIsWrittenUpToTheReservedRange) {
  const std::size_t reserved = 64 * PageSize();
  ReservedPages pages(reserved);
  ASSERT_NE(pages.Data(), nullptr);
  for (const std::size_t bytes : {std::size_t{1}, 3 * PageSize() + 5, reserved}) {
    ASSERT_TRUE(pages.MakeUsable(bytes)) << bytes;
    EXPECT_GE(pages.Usable(), bytes);
    pages.Data()[bytes - 1] = static_cast<char>(bytes);
  }
  EXPECT_EQ(pages.Data()[0], 1);
  EXPECT_EQ(pages.Data()[3 * PageSize() + 4], static_cast<char>(3 * PageSize() + 5));
  EXPECT_FALSE(pages.MakeUsable(reserved + 1));
}

// Given back, the whole pages inside a stretch read as zeros and can be
// written again; the bytes of pages it covers only in part keep their values.
TEST(ReservedPagesTest, GivenBackWholePagesReadAsZerosAndTheRestKeepsItsBytes) {
  const std::size_t page = PageSize();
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

// In a child: under a limit that leaves headroom bytes, a range reserved as
// filing asks, 4 MB of it made usable and written, then a third of the
// headroom mapped for the rest of the run; exits 0 where all went.
[[noreturn]] void ReserveUnderLimit(std::size_t headroom) {
  const rlimit limit{MappedBytes() + headroom, RLIM_INFINITY};
  if (setrlimit(RLIMIT_AS, &limit) != 0) std::_Exit(2);
  constexpr std::size_t kUsed = std::size_t{4} << 20;
  ReservedPages pages(std::size_t{1} << 33);
  if (pages.Data() == nullptr || !pages.MakeUsable(kUsed)) std::_Exit(3);
  pages.Data()[kUsed - 1] = 'x';
  void* const rest =
      mmap(nullptr, headroom / 3, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  std::_Exit(rest == MAP_FAILED ? 4 : 0);
}

// Under a limit on the process's addresses, the range is reserved within
// what the limit leaves, and leaves room for the rest of the run: a range of
// a fixed least size would be refused, and one as large as the limit allows
// would leave nothing.
TEST(ReservedPagesDeathTest, UnderAnAddressLimitTheRangeLeavesRoomForTheRest) {
  EXPECT_EXIT(ReserveUnderLimit(std::size_t{48} << 20), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace brambler
