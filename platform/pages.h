#pragma once

#include <cstddef>
#include <cstdint>

namespace brambler {

// The system's page, and sizes and places rounded to a unit that is a power
// of two, such as a page.
std::uintptr_t PageSize();
constexpr std::uintptr_t RoundUp(std::uintptr_t bytes, std::uintptr_t unit) {
  return (bytes + unit - 1) & ~(unit - 1);
}
constexpr std::uintptr_t RoundDown(std::uintptr_t bytes, std::uintptr_t unit) {
  return bytes & ~(unit - 1);
}

// The bytes of the process's addresses that are mapped now, as a limit on
// them counts them; 0 where the system does not tell.
std::size_t MappedBytes();

}  // namespace brambler
