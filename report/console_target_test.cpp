/*
 * Runs a ConsoleTarget on a real TextScreen whose view is a fake that keeps a transcript. Text
 * goes in through the target, and the result is read back from the screen's cells and cursor, from
 * the target's column and from the transcript. The last test runs two such screens side by side,
 * one fed by the quicker calls and one byte by byte through the table.
 */
#include "report/console_target.h"

#include <gtest/gtest.h>

#include <string>

#include "testing/fake_screen_view.h"

namespace brambler {
namespace {

TEST(ConsoleTargetTest, WidthIsTheScreensAndColumnIsTheCursors) {
  FakeScreenView view;
  TextScreen narrow(40, view);
  ConsoleTarget target(narrow);
  EXPECT_EQ(target.LineWidth(), 40);
  target.WriteChars("abc");
  EXPECT_EQ(target.CurrentColumn(), 4);
  // Moves the cursor behind the target's back: the column must be read from the screen, not
  // counted from what was written.
  narrow.SetCursor(3, 17);
  EXPECT_EQ(target.CurrentColumn(), 17);
}

TEST(ConsoleTargetTest, BytesGoThroughTheScreensByteTable) {
  FakeScreenView view;
  TextScreen screen(80, view);
  ConsoleTarget target(screen);
  // After "ab" the cursor is in column 3; the tab takes it to column 9, which the transcript shows
  // as six spaces.
  target.WriteChars("ab\tc");
  EXPECT_EQ(screen.CellAt(1, 9), 'c');
  target.WriteChar(12);
  EXPECT_EQ(screen.CellAt(1, 1), ' ');
  EXPECT_EQ(view.transcript, "ab      c\f");
}

TEST(ConsoleTargetTest, EndLineGoesToColumnOneOfTheNextRow) {
  FakeScreenView view;
  TextScreen screen(80, view);
  ConsoleTarget target(screen);
  target.WriteChars("xyz");
  target.EndLine();
  EXPECT_EQ(screen.Row(), 2);
  EXPECT_EQ(target.CurrentColumn(), 1);
}

TEST(ConsoleTargetTest, TheLastColumnWrapsAtOnce) {
  FakeScreenView view;
  TextScreen screen(80, view);
  ConsoleTarget target(screen);
  // The 80th character itself moves the cursor on, without waiting for an 81st.
  target.WriteChars(std::string(80, '='));
  EXPECT_EQ(screen.Row(), 2);
  EXPECT_EQ(target.CurrentColumn(), 1);
}

// Glyphs put at once wrap, scroll and show as the same bytes through the byte table.
TEST(ConsoleTargetTest, PrintingTextWrapsAndScrollsAsAnyText) {
  for (int width : {40, 80}) {
    for (std::size_t length : {1, 39, 40, 41, 81, 255}) {
      FakeScreenView fast_view;
      FakeScreenView plain_view;
      TextScreen fast_screen(width, fast_view);
      TextScreen plain_screen(width, plain_view);
      ConsoleTarget fast(fast_screen);
      ConsoleTarget plain(plain_screen);
      std::string text;
      // Bytes above 127 alternate with plain letters, so both kinds must pass as glyphs.
      for (std::size_t i = 0; i < length; ++i) text += static_cast<char>(i % 2 ? 'x' : 0xB3);
      for (int row = 0; row < 30; ++row) {
        // The text then starts in column 3, so 39 bytes already pass the edge of a 40-column
        // screen.
        fast.WriteChars("ab");
        plain.WriteChars("ab");
        fast.WritePrinting(text);
        plain.WriteChars(text);
        fast.WriteLine(text);
        plain.WriteChars(text);
        plain.EndLine();
      }
      SCOPED_TRACE(testing::Message() << width << " columns, " << length);
      EXPECT_EQ(fast_view.transcript, plain_view.transcript);
      EXPECT_EQ(fast.CurrentColumn(), plain.CurrentColumn());
      EXPECT_EQ(fast_screen.Row(), plain_screen.Row());
      for (int row = 1; row <= TextScreen::kRows; ++row) {
        for (int column = 1; column <= width; ++column) {
          ASSERT_EQ(fast_screen.CellAt(row, column), plain_screen.CellAt(row, column))
              << row << "," << column;
        }
      }
    }
  }
}

}  // namespace
}  // namespace brambler
