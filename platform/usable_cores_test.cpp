/*
 * Checks the core count against the real affinity mask of the calling thread, and the reading of
 * cpu.max texts without a cgroup.
 */
#include "platform/usable_cores.h"

#include <gtest/gtest.h>
#include <sched.h>

#include <optional>

namespace brambler {
namespace {

TEST(UsableCoresTest, NeverMoreThanTheAffinityAllows) {
  cpu_set_t all;
  ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
  EXPECT_GE(UsableCores(), 1u);
  EXPECT_LE(UsableCores(), static_cast<unsigned>(CPU_COUNT(&all)));
  int first = 0;
  while (!CPU_ISSET(first, &all)) ++first;
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(first, &one);
  ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
  // EXPECT and not ASSERT: a failure here must still reach the call that puts the full mask back.
  EXPECT_EQ(UsableCores(), 1u);
  ASSERT_EQ(sched_setaffinity(0, sizeof all, &all), 0);
}

TEST(UsableCoresTest, AQuotaCapsTheCoresRoundedUp) {
  // 150000 of 100000 is one and a half cores and gives 2; a zero on either side gives no cap.
  const struct {
    const char* cpu_max;
    std::optional<unsigned> cores;
  } cases[] = {
      {"200000 100000", 2u}, {"150000 100000\n", 2u}, {"50000 100000", 1u},
      {"max 100000", std::nullopt}, {"", std::nullopt}, {"0 100000", std::nullopt},
      {"100000 0", std::nullopt}, {"12x 100000", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(CoresOfQuota(c.cpu_max), c.cores) << c.cpu_max;
}

}  // namespace
}  // namespace brambler
