#pragma once

#include <ctime>
#include <optional>
#include <string_view>

#include "platform/clock.h"

namespace brambler {

// The host's local date and time, with hundredths. Given the value of
// SOURCE_DATE_EPOCH (seconds since 1970), every reading is that instant in
// UTC with hundredths 0, so that reports can be reproduced; a value that is
// not such a number is ignored.
class SystemClock : public Clock {
 public:
  explicit SystemClock(std::optional<std::string_view> source_date_epoch = std::nullopt);

  ClockReading Now() override;
  bool Fixed() const { return fixed_.has_value(); }

 private:
  std::optional<std::time_t> fixed_;
};

}  // namespace brambler
