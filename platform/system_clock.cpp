/*
 * Fills a ClockReading from one of two sources, chosen once in the constructor: a parsed epoch
 * value read as UTC, or the host's clock read as local time. A value that fails to parse leaves
 * fixed_ empty, which selects the host's clock.
 */
#include "platform/system_clock.h"

#include <charconv>

namespace brambler {

namespace {

constexpr int kLastFourDigitYear = 9999;

ClockReading FromCalendar(const std::tm& calendar, int hundredths) {
  ClockReading reading;
  reading.year = calendar.tm_year + 1900;
  reading.month = calendar.tm_mon + 1;
  reading.day = calendar.tm_mday;
  reading.hour = calendar.tm_hour;
  reading.minute = calendar.tm_min;
  reading.second = calendar.tm_sec;
  reading.hundredths = hundredths;
  return reading;
}

std::optional<std::time_t> ParseEpoch(std::string_view text) {
  long long seconds = 0;
  const char* end = text.data() + text.size();
  auto [stop, error] = std::from_chars(text.data(), end, seconds);
  // The whole text must be digits: from_chars takes no leading space or plus sign, and stop != end
  // refuses a tail, as in "12x". The empty test comes first because front() needs a character.
  if (text.empty() || text.front() == '-' || error != std::errc() || stop != end) return {};
  auto instant = static_cast<std::time_t>(seconds);
  std::tm calendar{};
  // The heading shows a four-digit year; a later instant is not a date it can show.
  if (gmtime_r(&instant, &calendar) == nullptr) return {};
  if (calendar.tm_year + 1900 > kLastFourDigitYear) return {};
  return instant;
}

}  // namespace

SystemClock::SystemClock(std::optional<std::string_view> source_date_epoch) {
  if (source_date_epoch) fixed_ = ParseEpoch(*source_date_epoch);
}

ClockReading SystemClock::Now() {
  std::tm calendar{};
  if (fixed_) {
    gmtime_r(&*fixed_, &calendar);
    return FromCalendar(calendar, 0);
  }
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  localtime_r(&now.tv_sec, &calendar);
  // Nanoseconds run from 0 to 999,999,999, so the quotient stays within 0 to 99.
  return FromCalendar(calendar, static_cast<int>(now.tv_nsec / 10'000'000));
}

}  // namespace brambler
