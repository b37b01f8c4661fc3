#include "store/ref_line.h"

#include <cmath>

#include "platform/error_locations.h"
#include "platform/run_error.h"

namespace brambler {

std::int16_t RefLineRounding::RefLineOf(float current_line_number) {
  if (current_line_number == rounded_line_number_) return rounded_ref_line_;
  const float rounded = std::round(current_line_number);
  if (!(rounded >= -32768.0f && rounded <= 32767.0f)) {
    throw RunError(errors::kOverflow, locations::kRefLineOverflow);
  }
  rounded_line_number_ = current_line_number;
  rounded_ref_line_ = static_cast<std::int16_t>(rounded);
  return rounded_ref_line_;
}

}  // namespace brambler
