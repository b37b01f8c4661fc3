#pragma once

namespace brambler {

// The processors this process may run on: fewer than the machine has where
// its affinity is narrowed (taskset, a container's cpuset). At least 1.
unsigned UsableCores();

}  // namespace brambler
