#pragma once

#include <string_view>

#include "platform/text_screen.h"
#include "run/keyboard_line.h"

namespace brambler {

// Asks until the answer is a number: prompt, "? ", a keyboard line. A bad
// answer is met with "?Redo from start" (after "Overflow" for one too large)
// and the question again; it never raises. An empty answer is 0.
float InputConsoleNumber(TextScreen& screen, KeyboardLine& keyboard, std::string_view prompt);

}  // namespace brambler
