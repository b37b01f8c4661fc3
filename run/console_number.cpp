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

// The answer's value, or nothing after the messages of a bad one.
std::optional<float> Convert(TextScreen& screen, std::string_view answer) {
  const NumberReading reading = ReadNumber(answer);
  if (reading.overflow) {
    ShowRow(screen, "Overflow");
  } else {
    bool only_blanks = true;
    for (const char c : answer.substr(reading.consumed)) only_blanks = only_blanks && IsBlank(c);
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
