#pragma once

#include <cstdint>
#include <limits>

namespace brambler {

// The 16-bit line a reference records for a scanned line number.
class RefLineRounding {
 public:
  // Raises Overflow where the rounded number is out of the 16-bit range.
  std::int16_t RefLineOf(float current_line_number);

 private:
  // The rounding of the last line number asked for: a line's tokens share it.
  float rounded_line_number_ = std::numeric_limits<float>::quiet_NaN();
  std::int16_t rounded_ref_line_ = 0;
};

}  // namespace brambler
