/*
 * Plays typed answers through a real KeyboardLine and TextScreen into InputConsoleNumber, and
 * compares both the number returned and the rows left on the screen. A case is a string of keys,
 * with "\r" as Enter after each answer, and Ask carries out the whole dialogue for it. The rows
 * show whether a bad answer got its messages and the question again.
 */
#include "run/console_number.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "run/break_request.h"
#include "testing/fake_key_source.h"
#include "testing/fake_screen_view.h"

namespace brambler {
namespace {

struct Asked {
  float value;
  std::string rows;  // the rows written, "|" after each
};

std::string WithoutTrailingBlanks(const std::string& text) {
  // For a text of blanks alone find_last_not_of gives npos, and npos + 1 wraps to 0: the result is
  // empty.
  return text.substr(0, text.find_last_not_of(" \t") + 1);
}

Asked Ask(const std::string& answers) {
  FakeScreenView view;
  TextScreen screen(80, view);
  FakeKeySource keys(std::string_view(answers), false);
  KeyboardLine keyboard(screen, keys);
  Asked asked;
  asked.value = InputConsoleNumber(screen, keyboard, "CHOICE");
  // The cursor ends on the row below the last answer, so the rows above it are the whole dialogue,
  // as long as it is too short to scroll.
  for (int row = 1; row < screen.Row(); ++row) {
    std::string text;
    for (int column = 1; column <= screen.Width(); ++column)
      text += char(screen.CellAt(row, column));
    asked.rows += WithoutTrailingBlanks(text) + "|";
  }
  return asked;
}

TEST(ConsoleNumberTest, AcceptsTheNumberForms) {
  struct Case {
    const char* answer;
    float value;
  };
  // Blanks within a number are skipped, "&HFFFF" is read as a signed 16-bit value, and 16777217,
  // which is 2^24 + 1, has no float of its own and becomes 16777216.
  const Case cases[] = {
      {"2", 2},
      {" 3 ", 3},
      {"1.5", 1.5f},
      {"1 2", 12},
      {"-.25", -0.25f},
      {"+7", 7},
      {"1e3", 1000},
      {"2D-1", 0.2f},
      {"4%", 4},
      {"4 !", 4},
      {"1E5#", 100000},
      {"2.5D1 !", 25},
      {"&H10", 16},
      {"&hff", 255},
      {"&O17", 15},
      {"&17", 15},
      {"&HFFFF", -1},
      {"", 0},
      {"   ", 0},
      {"\t", 0},
      {"-0", 0},
      {"0.1", 0.1f},
      {"16777217", 16777216.0f},
      {"1.7E38", 1.7e38f},
  };
  for (const Case& c : cases) {
    const Asked asked = Ask(std::string(c.answer) + "\r");
    EXPECT_EQ(asked.value, c.value) << c.answer;
    EXPECT_EQ(asked.rows, WithoutTrailingBlanks("CHOICE? " + std::string(c.answer)) + "|")
        << c.answer;
  }
  // -0.0f compares equal to 0, so the table cannot tell them apart; the sign is checked by itself.
  EXPECT_FALSE(std::signbit(Ask("-0\r").value));
}

TEST(ConsoleNumberTest, AsksAgainUntilTheAnswerIsANumber) {
  struct Case {
    const char* answers;
    float value;
    const char* rows;
  };
  // One type mark may follow an exponent, so the second "#" of "1E5##" spoils the answer.
  const Case cases[] = {
      {"3X\r5\r", 5, "CHOICE? 3X|?Redo from start|CHOICE? 5|"},
      {"1E5##\r1#E5\r6\r", 6,
       "CHOICE? 1E5##|?Redo from start|CHOICE? 1#E5|?Redo from start|CHOICE? 6|"},
      {"1,2\r\r", 0, "CHOICE? 1,2|?Redo from start|CHOICE?|"},
      {"A\r1 2 x\r4\r", 4, "CHOICE? A|?Redo from start|CHOICE? 1 2 x|?Redo from start|CHOICE? 4|"},
      {"1E40\r2\r", 2, "CHOICE? 1E40|Overflow|?Redo from start|CHOICE? 2|"},
      {"&H10000\r1\r", 1, "CHOICE? &H10000|Overflow|?Redo from start|CHOICE? 1|"},
  };
  for (const Case& c : cases) {
    const Asked asked = Ask(c.answers);
    EXPECT_EQ(asked.value, c.value) << c.answers;
    EXPECT_EQ(asked.rows, c.rows) << c.answers;
  }
}

TEST(ConsoleNumberTest, ABreakIsNotABadAnswer) { EXPECT_THROW(Ask("12"), BreakRequest); }

}  // namespace
}  // namespace brambler
