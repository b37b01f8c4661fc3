#pragma once

#include "platform/clock.h"

namespace brambler {

// A clock that reads what the test set.
class FakeClock : public Clock {
 public:
  FakeClock() = default;
  explicit FakeClock(ClockReading reading) : reading(reading) {}

  ClockReading Now() override {
    ++readings;
    return reading;
  }

  ClockReading reading;
  int readings = 0;
};

}  // namespace brambler
