#pragma once

#include <optional>
#include <string_view>

namespace brambler {

// The processors this process may run on: fewer than the machine has where
// its affinity is narrowed (taskset, a container's cpuset) or its share of
// processor time is capped (a container's cpu.max). At least 1.
unsigned UsableCores();

// The processors a cgroup's cpu.max ("quota period", or "max period") allows,
// rounded up; nothing when it sets no cap or cannot be read.
std::optional<unsigned> CoresOfQuota(std::string_view cpu_max);

}  // namespace brambler
