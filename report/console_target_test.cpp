#include "report/console_target.h"

#include <gtest/gtest.h>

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
  narrow.SetCursor(3, 17);
  EXPECT_EQ(target.CurrentColumn(), 17);
}

TEST(ConsoleTargetTest, BytesGoThroughTheScreensByteTable) {
  FakeScreenView view;
  TextScreen screen(80, view);
  ConsoleTarget target(screen);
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
  target.WriteChars(std::string(80, '='));
  EXPECT_EQ(screen.Row(), 2);
  EXPECT_EQ(target.CurrentColumn(), 1);
}

}  // namespace
}  // namespace brambler
