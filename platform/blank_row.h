#pragma once

#include <algorithm>
#include <cstdint>

#include "platform/control_bytes.h"

namespace brambler {

// A screen row of width cells made blank. Nearly every screen is 80 wide:
// of a width the compiler knows the fill is a few stores, not a call.
inline void BlankRow(std::uint8_t* cells, int width) {
  if (width == 80) {
    std::fill_n(cells, 80, kBlank);
  } else {
    std::fill_n(cells, width, kBlank);
  }
}

}  // namespace brambler
