#include "store/ref_line.h"

#include <cmath>

#include "platform/error_locations.h"
#include "platform/run_error.h"

namespace brambler {

std::int16_t RefLineRounding::Rounded(float current_line_number) {
  // A whole number in range never gets here: the inline ways file it as it is.
  const float rounded = std::round(current_line_number);
  if (!(rounded >= -32768.0f && rounded <= 32767.0f)) {
    throw RunError(errors::kOverflow, locations::kRefLineOverflow);
  }
  return static_cast<std::int16_t>(rounded);
}

[[gnu::noinline]] std::int16_t RefLineRounding::Round(float current_line_number) {
  rounded_ref_line_ = Rounded(current_line_number);
  rounded_line_number_ = current_line_number;
  return rounded_ref_line_;
}

}  // namespace brambler
