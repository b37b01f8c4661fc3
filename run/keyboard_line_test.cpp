/*
 * Drives KeyboardLine with scripted key codes and checks the line it returns, the cells left on
 * the screen, the cursor's place and the beeps. A test hands its codes to the fixture's Read,
 * which edits one whole line from a fake key source. The screen and its recorded events belong to
 * the fixture, so they carry over from one Read to the next within a test.
 */
#include "run/keyboard_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run/break_request.h"
#include "testing/fake_key_source.h"
#include "testing/fake_screen_view.h"

namespace brambler {
namespace {

constexpr int kNone = KeySource::kNoCharacter;

std::vector<int> Text(const std::string& text) { return {text.begin(), text.end()}; }

// Joins the parts and adds the Enter (13) that ends the line; the tests of a break pass their
// codes to Read directly, without it.
std::vector<int> Keys(std::initializer_list<std::vector<int>> parts) {
  std::vector<int> keys;
  for (const auto& part : parts) keys.insert(keys.end(), part.begin(), part.end());
  keys.push_back(13);
  return keys;
}

class KeyboardLineTest : public ::testing::Test {
 protected:
  // The key source is kept in the fixture because tests ask it for its counts after the line is
  // done, also when BreakRequest was thrown out of here.
  std::string Read(std::vector<int> keys, bool live = true, std::string_view prompt = "") {
    keys_ = std::make_unique<FakeKeySource>(std::move(keys), live);
    KeyboardLine line(screen_, *keys_);
    return line.ReadConsoleLine(prompt);
  }
  std::string RowText(int row, int from = 1, int to = 80) {
    std::string text;
    for (int column = from; column <= to; ++column) text += char(screen_.CellAt(row, column));
    return text;
  }
  int Beeps() const {
    int count = 0;
    for (const auto& event : view_.events) count += event.kind == FakeScreenView::Kind::kBeeped;
    return count;
  }

  // Stands before screen_, which is built from it: members are built in the order they are
  // declared.
  FakeScreenView view_;
  TextScreen screen_{80, view_};
  std::unique_ptr<FakeKeySource> keys_;
};

struct EditCase {
  const char* what;
  std::vector<int> keys;
  std::string line;
  int beeps;
};

TEST_F(KeyboardLineTest, EditsTheLineByTheKeyTable) {
  const std::string full(255, 'x');
  // In "left ends insert" the X replaces the c and gives abX; with insert still on it would give
  // abXc. A tab fills up to column 8 or the next stop, so after one letter it adds six blanks,
  // columns 2 to 7. The control glyphs are given with their length, 4, because one of them is a
  // zero byte.
  const EditCase cases[] = {
      {"plain", Keys({Text("a,\"b\" C")}), "a,\"b\" C", 0},
      {"overtype", Keys({Text("abc"), {29, 29}, Text("X")}), "aXc", 0},
      {"insert", Keys({Text("abc"), {29, 29, 18}, Text("XY")}), "aXYbc", 0},
      {"insert toggled off", Keys({Text("abc"), {29, 29, 18, 18}, Text("X")}), "aXc", 0},
      {"left ends insert", Keys({Text("abc"), {18, 29}, Text("X")}), "abX", 0},
      {"escape", Keys({Text("abc"), {27}, Text("d")}), "d", 0},
      {"escape ends insert", Keys({Text("ab"), {18, 27}, Text("c"), {29}, Text("d")}), "d", 0},
      {"backspace at start", Keys({{8}, Text("ab"), {29, 29, 8}}), "ab", 0},
      {"backspace closes up", Keys({Text("abc"), {29, 8}}), "ac", 0},
      {"delete at end", Keys({Text("abc"), {127}}), "abc", 0},
      {"delete closes up", Keys({Text("abc"), {29, 29, 127}}), "ac", 0},
      {"cut at cursor", Keys({Text("abcd"), {29, 29, 5}, Text("X")}), "abX", 0},
      {"end", Keys({Text("abc"), {29, 29, 14}, Text("d")}), "abcd", 0},
      {"right stops at end", Keys({Text("ab"), {29, 28, 28, 28}, Text("c")}), "abc", 0},
      {"left stops at start", Keys({Text("ab"), {29, 29, 29}, Text("X")}), "Xb", 0},
      {"beeping codes", Keys({Text("a"), {2, 6, 10, 11, 12, 30, 31, kNone}, Text("b")}), "ab", 8},
      {"control glyphs", Keys({{1, 7, 0, 255}}), std::string("\x01\x07\x00\xFF", 4), 0},
      {"tab to column 8", Keys({Text("a"), {9}, Text("b")}), "a      b", 0},
      {"tab at column 8", Keys({Text("abcdefg"), {9}}), "abcdefg" + std::string(8, ' '), 0},
      {"limit", Keys({Text(full), Text("y")}), full, 1},
      {"limit in insert", Keys({Text(full), {29, 18}, Text("y")}), full, 1},
      {"overtype at limit", Keys({Text(full), {29}, Text("y")}), full.substr(0, 254) + "y", 0},
  };
  for (const EditCase& c : cases) {
    view_.events.clear();
    screen_.Clear();
    EXPECT_EQ(Read(c.keys), c.line) << c.what;
    EXPECT_EQ(Beeps(), c.beeps) << c.what;
  }
}

TEST_F(KeyboardLineTest, WritesThePromptAndEndsOnTheNextRow) {
  const std::string line = Read(Keys({Text("ab"), {29, 29}}), true, "NAME? ");
  EXPECT_EQ(line, "ab");
  EXPECT_EQ(RowText(1, 1, 9), "NAME? ab ");
  EXPECT_EQ(screen_.Row(), 2);
  EXPECT_EQ(screen_.Column(), 1);
  EXPECT_EQ(view_.flushes, static_cast<int>(keys_->KeysRead()));
  EXPECT_EQ(keys_->lines_begun, 1);
  EXPECT_EQ(keys_->lines_ended, 1);
}

TEST_F(KeyboardLineTest, TabCountsTheScreenColumnAfterThePrompt) {
  EXPECT_EQ(Read(Keys({{9}}), true, "ABC"), "    ");  // columns 4 to 7
  EXPECT_EQ(Read(Keys({{9}}), false, "ABCDEFGH"), std::string(7, ' '));
  EXPECT_EQ(Beeps(), 0);
  // From column 17 seven blanks are wanted but only three fit the limit.
  const std::string start(252, 'x');
  // Prompt and text take 4 + 252 = 256 cells, three rows of 80 and 16 more, hence column 17.
  EXPECT_EQ(Read(Keys({Text(start), {9}}), true, "ABCD"), start + "   ");
  EXPECT_EQ(Beeps(), 1);
}

TEST_F(KeyboardLineTest, RedrawsAnEditedLineThatWrapsPastTheRowEnd) {
  screen_.SetCursor(1, 75);
  // Six lefts from the end stop on the 4, so the backspace takes out the 3. The 9 then moves one
  // cell left and its old cell must be blanked.
  const std::string line = Read(Keys({Text("0123456789"), {29, 29, 29, 29, 29, 29, 8}}));
  EXPECT_EQ(line, "012456789");
  EXPECT_EQ(RowText(1, 75, 80), "012456");
  EXPECT_EQ(RowText(2, 1, 5), "789  ");
  EXPECT_EQ(screen_.Row(), 3);
}

TEST_F(KeyboardLineTest, InsertAcrossTheRowEndPushesTheTailDown) {
  screen_.SetCursor(1, 78);
  Read(Keys({Text("abcd"), {29, 29, 29, 29, 18}, Text("XY")}));
  EXPECT_EQ(RowText(1, 78, 80), "XYa");
  EXPECT_EQ(RowText(2, 1, 4), "bcd ");
}

TEST_F(KeyboardLineTest, FollowsTheLineWhenTypingScrollsTheScreen) {
  screen_.SetCursor(24, 71);
  // Ten characters fill columns 71 to 80 of row 24 and the next one scrolls, so the line's start
  // is now on row 23 and the escape must redraw from there. The short line ends on row 23, so
  // leaving it needs no second scroll.
  const std::string line = Read(Keys({Text("0123456789ab"), {27}, Text("XY")}));
  EXPECT_EQ(line, "XY");
  EXPECT_EQ(screen_.ScrollCount(), 1);
  EXPECT_EQ(RowText(23, 71, 80), "XY        ");
  EXPECT_EQ(RowText(24, 1, 3), "   ");
}

TEST_F(KeyboardLineTest, EnterInsideAWrappedLineLeavesBelowItsEnd) {
  screen_.SetCursor(5, 79);
  Read(Keys({Text("abcde"), {29, 29, 29, 29, 29}}));
  EXPECT_EQ(screen_.Row(), 7);
  EXPECT_EQ(screen_.Column(), 1);
}

TEST_F(KeyboardLineTest, PipedKeysShowOnlyTheFinalText) {
  // Erasing the b leaves ac, the Z replaces the c, and the tab from column 5 adds three blanks, up
  // to column 7.
  const std::string line = Read(Keys({Text("abc"), {29, 8}, Text("Z"), {14, 9, 2}}), false, "> ");
  EXPECT_EQ(line, "aZ   ");
  int shown = 0;
  for (const auto& event : view_.events) shown += event.kind == FakeScreenView::Kind::kShown;
  EXPECT_EQ(shown, 2 + 5);
  EXPECT_EQ(RowText(1, 1, 10), "> aZ      ");
  EXPECT_EQ(Beeps(), 1);
  EXPECT_EQ(screen_.Row(), 2);
}

TEST_F(KeyboardLineTest, BreakShowsItselfAtTheCursorAndThrows) {
  for (const bool live : {true, false}) {
    screen_.Clear();
    EXPECT_THROW(Read({'a', 'b', 3, 'c'}, live), BreakRequest);
    EXPECT_EQ(RowText(1, 1, 10), "ab*Break* ") << live;
    EXPECT_EQ(screen_.Row(), 2);
    EXPECT_EQ(screen_.Column(), 1);
    // The key source must be told of the line's end even when the line ends in a throw.
    EXPECT_EQ(keys_->lines_ended, 1);
  }
}

TEST_F(KeyboardLineTest, TheEndOfPipedKeysIsABreak) {
  EXPECT_THROW(Read({'a'}, false), BreakRequest);
  EXPECT_EQ(RowText(1, 1, 8), "a*Break*");
}

}  // namespace
}  // namespace brambler
