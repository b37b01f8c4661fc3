// The numeric answer on arbitrary text: the text is typed as one answer (the
// keys that edit a line left out), and a fallback answer follows in case it
// is refused. The answer is never an error, and a refusal is always shown.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/require.h"
#include "platform/text_screen.h"
#include "run/console_number.h"
#include "run/keyboard_line.h"
#include "testing/fake_key_source.h"
#include "testing/fake_screen_view.h"

namespace {

constexpr int kWidth = 80;

// Codes that the keyboard line takes as edits or beeps rather than as text.
bool IsTypedAsText(unsigned char c) {
  switch (c) {
    case 2:
    case 3:
    case 5:
    case 6:
    case 8:
    case 9:
    case 10:
    case 11:
    case 12:
    case 13:
    case 14:
    case 18:
    case 27:
    case 28:
    case 29:
    case 30:
    case 31:
    case 127:
      return false;
    default:
      return true;
  }
}

// Simple decimal answers have a known value: sign, digits, one point, blanks.
bool IsPlainDecimal(const std::string& answer, std::string* compact) {
  bool point = false, digits = false;
  for (const char c : answer) {
    if (c == ' ') continue;
    if (c == '.' && !point) {
      point = true;
    } else if (c >= '0' && c <= '9') {
      digits = true;
    } else if (!((c == '-' || c == '+') && compact->empty())) {
      return false;
    }
    compact->push_back(c);
  }
  return digits;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace brambler;
  using brambler::fuzz::Require;
  std::string answer;
  for (std::size_t i = 0; i < size && answer.size() < KeyboardLine::kLimit; ++i) {
    if (IsTypedAsText(data[i])) answer.push_back(static_cast<char>(data[i]));
  }
  const std::string fallback = "7";
  const std::string prompt = "1) Cross Reference   2) List   3) Both";
  FakeKeySource keys(answer + "\r" + fallback + "\r", false);
  FakeScreenView view;
  TextScreen screen(kWidth, view);
  KeyboardLine keyboard(screen, keys);
  const float value = InputConsoleNumber(screen, keyboard, prompt);

  Require(std::isfinite(value), "an answer that is no real");
  const bool refused = keys.KeysRead() > answer.size() + 1;
  // What follows the first answer's row: the answer itself may hold any text.
  const std::size_t start = prompt.size() + 2;
  const std::size_t wraps = (start + answer.size()) / kWidth;
  const std::string after = view.transcript.substr(start + answer.size() + wraps + 1);
  const bool redo = after.find("?Redo from start") != std::string::npos;
  Require(refused == redo, "a refusal without \"?Redo from start\", or the reverse");
  if (refused) {
    Require(value == 7, "the answer after a refusal");
    return 0;
  }
  Require(after.find("Overflow") == std::string::npos, "\"Overflow\" for a taken answer");
  std::string compact;
  if (IsPlainDecimal(answer, &compact)) {
    const double exact = std::strtod(compact.c_str(), nullptr);
    if (std::fabs(exact) < 1e37 && std::fabs(exact) > 1e-37) {
      Require(std::fabs(value - exact) <= std::fabs(exact) * 1e-6, "a plain decimal misread");
    }
  }
  return 0;
}
