/*
 * Asks the system for its page size and for how much the process has mapped.
 */
#include "platform/pages.h"

#include <unistd.h>

#include <cstdio>

namespace brambler {

std::uintptr_t PageSize() { return static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE)); }

std::size_t MappedBytes() {
  std::size_t pages = 0;
  // The first number in statm is the total size in pages.
  std::FILE* const statm = std::fopen("/proc/self/statm", "r");
  if (statm == nullptr) return 0;
  if (std::fscanf(statm, "%zu", &pages) != 1) pages = 0;
  std::fclose(statm);
  return pages * PageSize();
}

}  // namespace brambler
