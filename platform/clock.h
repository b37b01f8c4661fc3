#pragma once

namespace brambler {

// A reading of the date and the time of day, as a PC clock gives it.
struct ClockReading {
  int year = 1980;
  int month = 1;  // 1..12
  int day = 1;    // 1..31
  int hour = 0;   // 0..23
  int minute = 0;
  int second = 0;
  int hundredths = 0;
};

class Clock {
 public:
  virtual ~Clock() = default;
  virtual ClockReading Now() = 0;
};

}  // namespace brambler
