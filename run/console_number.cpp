#include "run/console_number.h"

#include <optional>
#include <string>

#include "source/number_reading.h"

namespace brambler {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }

// The answer's line has ended, so the text stands at column 1.
void ShowRow(TextScreen& screen, std::string_view text) {
  for (const char c : text) screen.WriteByte(static_cast<std::uint8_t>(c));
  screen.NextRow();
}

bool IsTypeMark(char c) { return c == '%' || c == '!' || c == '#'; }

// An answer may carry a type mark behind an exponent too ("1E5#"), which the
// shared reading, made for line numbers, leaves for the caller.
std::size_t SkipMarkAfterExponent(std::string_view answer, std::size_t consumed) {
  const std::string_view number = answer.substr(0, consumed);
  const std::size_t first = number.find_first_not_of(" \t\n");
  if (first == std::string_view::npos || number[first] == '&') return consumed;
  if (number.find_first_of("EeDd") == std::string_view::npos) return consumed;
  std::size_t next = consumed;
  while (next < answer.size() && IsBlank(answer[next])) ++next;
  return next < answer.size() && IsTypeMark(answer[next]) ? next + 1 : consumed;
}

// The answer's value, or nothing after the messages of a bad one.
std::optional<float> Convert(TextScreen& screen, std::string_view answer) {
  const NumberReading reading = ReadNumber(answer);
  if (reading.overflow) {
    ShowRow(screen, "Overflow");
  } else {
    bool only_blanks = true;
    const std::size_t end = SkipMarkAfterExponent(answer, reading.consumed);
    for (const char c : answer.substr(end)) only_blanks = only_blanks && IsBlank(c);
    if (only_blanks) return reading.value == 0 ? 0.0f : static_cast<float>(reading.value);
  }
  ShowRow(screen, "?Redo from start");
  return std::nullopt;
}

}  // namespace

float InputConsoleNumber(TextScreen& screen, KeyboardLine& keyboard, std::string_view prompt) {
  const std::string question = std::string(prompt) + "? ";
  for (;;) {
    if (const auto value = Convert(screen, keyboard.ReadConsoleLine(question))) return *value;
  }
}

}  // namespace brambler
