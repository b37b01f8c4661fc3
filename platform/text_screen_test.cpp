/*
 * Checks a TextScreen from two sides: its own cells and cursor, and what the view it was given
 * heard, kept as events and a transcript. The larger tests are comparisons. The same input goes
 * byte by byte into one screen and through WriteText into another, or as glyphs into one and as
 * plain items into another, and both must agree in cells, cursor, scroll count and events. A
 * screen holds a reference to its view, so the view is declared first and outlives it.
 */
#include "platform/text_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "testing/fake_screen_view.h"

namespace brambler {
namespace {

using Kind = FakeScreenView::Kind;

std::string RowText(const TextScreen& screen, int row) {
  std::string text;
  for (int c = 1; c <= screen.Width(); ++c)
    text.push_back(static_cast<char>(screen.CellAt(row, c)));
  // For a row of blanks find_last_not_of gives npos, and npos + 1 wraps to 0, so the text comes
  // out empty.
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

void Write(TextScreen& screen, std::string_view bytes) {
  for (char c : bytes) screen.WriteByte(static_cast<std::uint8_t>(c));
}

TEST(TextScreenTest, WrapsAfterTheLastColumn) {
  FakeScreenView view;
  TextScreen screen(40, view);
  Write(screen, std::string(40, 'a') + "b");
  EXPECT_EQ(screen.Row(), 2);
  EXPECT_EQ(screen.Column(), 2);
  EXPECT_EQ(RowText(screen, 1), std::string(40, 'a'));
  EXPECT_EQ(RowText(screen, 2), "b");
  EXPECT_EQ(view.transcript, std::string(40, 'a') + "\nb");
}

TEST(TextScreenTest, ScrollsRowsOneToTwentyFourAndLeavesRowTwentyFiveAlone) {
  FakeScreenView view;
  TextScreen screen(80, view);
  for (int i = 1; i <= 26; ++i) Write(screen, "LINE " + std::to_string(i) + "\r");
  EXPECT_EQ(screen.Row(), 24);
  EXPECT_EQ(screen.ScrollCount(), 3);
  EXPECT_EQ(view.scrolls, 3);
  EXPECT_EQ(RowText(screen, 1), "LINE 4");
  EXPECT_EQ(RowText(screen, 23), "LINE 26");
  EXPECT_EQ(RowText(screen, 24), "");
  EXPECT_EQ(RowText(screen, 25), "");
  for (const auto& event : view.events) {
    if (event.kind == Kind::kShown) {
      EXPECT_LT(event.row, 25);
    }
  }
}

TEST(TextScreenTest, AGlyphInTheLastCellOfRowTwentyFourScrolls) {
  FakeScreenView view;
  TextScreen screen(40, view);
  screen.SetCursor(24, 40);
  // The wrap comes as the last cell is filled, not with the glyph after it, so this single glyph
  // scrolls and is then found on row 23.
  screen.Put('z');
  EXPECT_EQ(screen.ScrollCount(), 1);
  EXPECT_EQ(RowText(screen, 23), std::string(39, ' ') + "z");
  EXPECT_EQ(screen.Row(), 24);
  EXPECT_EQ(screen.Column(), 1);
}

TEST(TextScreenTest, FormFeedClearsAndHomes) {
  FakeScreenView view;
  TextScreen screen(80, view);
  Write(screen, "abc\rdef");
  screen.WriteByte(12);
  EXPECT_EQ(RowText(screen, 1), "");
  EXPECT_EQ(RowText(screen, 2), "");
  EXPECT_EQ(screen.Row(), 1);
  EXPECT_EQ(screen.Column(), 1);
  EXPECT_EQ(view.events.back().kind, Kind::kCleared);
}

TEST(TextScreenTest, BellBeepsAndShowsNothing) {
  FakeScreenView view;
  TextScreen screen(80, view);
  screen.WriteByte(7);
  EXPECT_EQ(view.transcript, "\a");
  EXPECT_EQ(screen.Column(), 1);
}

TEST(TextScreenTest, LineFeedAndReturnBothGoToTheNextRow) {
  FakeScreenView view;
  TextScreen screen(80, view);
  Write(screen, "ab\ncd\re");
  EXPECT_EQ(RowText(screen, 1), "ab");
  EXPECT_EQ(RowText(screen, 2), "cd");
  EXPECT_EQ(RowText(screen, 3), "e");
}

TEST(TextScreenTest, OtherControlBytesAreShownAsGlyphs) {
  FakeScreenView view;
  TextScreen screen(80, view);
  // A list of chars keeps the leading 0, which would end a plain literal. The seven bytes, each
  // shown, take the cursor from column 1 to 8.
  const std::string bytes = {0, 8, 11, 27, 31, 127, '\xff'};
  Write(screen, bytes);
  EXPECT_EQ(view.transcript, bytes);
  EXPECT_EQ(screen.Column(), 8);
}

// Where one tab from row 1 leaves the cursor. From column 12 the next stop is 17; from column 73
// it would be 81, past a row of 80, so the cursor goes to row 2, column 1.
struct TabCase {
  int width;
  int start_column;
  int row_after;
  int column_after;
};

class TextScreenTabTest : public testing::TestWithParam<TabCase> {};

TEST_P(TextScreenTabTest, TabsToTheNextColumnEightKPlusOne) {
  const TabCase& c = GetParam();
  FakeScreenView view;
  TextScreen screen(c.width, view);
  screen.SetCursor(1, c.start_column);
  screen.WriteByte(9);
  EXPECT_EQ(screen.Row(), c.row_after);
  EXPECT_EQ(screen.Column(), c.column_after);
  for (int col = c.start_column; col <= (c.row_after == 1 ? c.column_after - 1 : c.width); ++col) {
    EXPECT_EQ(screen.CellAt(1, col), ' ');
  }
}

INSTANTIATE_TEST_SUITE_P(Columns, TextScreenTabTest,
                         testing::Values(TabCase{80, 1, 1, 9}, TabCase{80, 8, 1, 9},
                                         TabCase{80, 9, 1, 17}, TabCase{80, 12, 1, 17},
                                         TabCase{80, 73, 2, 1}, TabCase{80, 80, 2, 1},
                                         TabCase{40, 33, 2, 1}, TabCase{40, 32, 1, 33}));

// Here scrolls is the screen's whole count after the one move. A move right from row 24, column 80
// scrolls; a move left from column 1 goes to the last column of the row above, but stays put in
// row 1.
struct MoveCase {
  int row;
  int column;
  std::uint8_t byte;
  int row_after;
  int column_after;
  long scrolls;
};

class TextScreenMoveTest : public testing::TestWithParam<MoveCase> {};

TEST_P(TextScreenMoveTest, CursorBytesAtTheEdges) {
  const MoveCase& c = GetParam();
  FakeScreenView view;
  TextScreen screen(80, view);
  screen.SetCursor(c.row, c.column);
  screen.WriteByte(c.byte);
  EXPECT_EQ(screen.Row(), c.row_after);
  EXPECT_EQ(screen.Column(), c.column_after);
  EXPECT_EQ(screen.ScrollCount(), c.scrolls);
  // A move right from column 80 may leave a row break in the transcript, but no glyph may appear:
  // the cursor passes over cells without writing them.
  EXPECT_EQ(view.transcript.find_first_not_of('\n'), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Edges, TextScreenMoveTest,
                         testing::Values(MoveCase{5, 10, 28, 5, 11, 0},
                                         MoveCase{5, 80, 28, 6, 1, 0},
                                         MoveCase{24, 80, 28, 24, 1, 1},
                                         MoveCase{5, 10, 29, 5, 9, 0}, MoveCase{5, 1, 29, 4, 80, 0},
                                         MoveCase{1, 1, 29, 1, 1, 0}));

TEST(TextScreenTest, CursorNeverGoesToRowTwentyFive) {
  FakeScreenView view;
  TextScreen screen(80, view);
  screen.SetCursor(25, 90);
  EXPECT_EQ(screen.Row(), 24);
  EXPECT_EQ(screen.Column(), 80);
  EXPECT_EQ(view.events.back(), (FakeScreenView::Event{Kind::kCursorMoved, 24, 80}));
}

TEST(TextScreenTest, ClearAfterScrollingStartsAgainAtTheTop) {
  FakeScreenView view;
  TextScreen screen(40, view);
  for (int i = 1; i <= 30; ++i) Write(screen, "LINE " + std::to_string(i) + "\r");
  // The literal is split because a hex escape takes every hex digit after it, and the A would
  // become part of the form feed's escape.
  Write(screen,
        "\x0c"
        "A\rB");
  EXPECT_EQ(RowText(screen, 1), "A");
  EXPECT_EQ(RowText(screen, 2), "B");
  for (int row = 3; row <= TextScreen::kRows; ++row) EXPECT_EQ(RowText(screen, row), "") << row;
}

// However far the rows have scrolled, a glyph put after the cursor moved up a
// row, or to a row and column, lands where the rows show it.
TEST(TextScreenTest, AfterScrollingAMovedCursorPutsGlyphsWhereTheRowsShowThem) {
  // Up to 23 lines nothing scrolls and 24 lines scroll once. 47 lines scroll 24 times, which turns
  // the ring of 24 text rows once round to where it began, and 48 go one past that.
  for (const int lines : {0, 1, 5, 23, 24, 25, 40, 47, 48}) {
    FakeScreenView view;
    TextScreen screen(40, view);
    for (int i = 1; i <= lines; ++i) Write(screen, "LINE " + std::to_string(i) + "\r");
    const int scrolls = std::max(0, lines - 23);
    std::vector<std::string> rows(TextScreen::kRows + 1, std::string(40, ' '));
    for (int row = 1; row <= TextScreen::kTextRows && scrolls + row <= lines; ++row) {
      const std::string text = "LINE " + std::to_string(scrolls + row);
      rows[static_cast<std::size_t>(row)].replace(0, text.size(), text);
    }
    screen.SetCursor(10, 20);
    screen.Put('S');
    rows[10][19] = 'S';
    // Left from column 1 goes to column 40 of row 11, so L must land there: the pointer to the
    // cursor's row has to follow the move.
    screen.SetCursor(12, 1);
    screen.CursorLeft();
    screen.Put('L');
    rows[11][39] = 'L';
    for (int row = 1; row <= TextScreen::kRows; ++row) {
      for (int column = 1; column <= 40; ++column) {
        ASSERT_EQ(screen.CellAt(row, column),
                  rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column - 1)])
            << lines << " lines, row " << row << ", column " << column;
      }
    }
  }
}

// Also checks that every run it is handed stays within one row.
class RunCheckingView : public FakeScreenView {
 public:
  explicit RunCheckingView(int width) : width_(width) {}
  void ShownRun(int row, int column, std::string_view glyphs) override {
    ++runs;
    // Ten glyphs from column 31 end in column 31 + 10 - 1 = 40, which still fits a row of 40. An
    // empty run counts as bad too.
    if (glyphs.empty() || column + static_cast<int>(glyphs.size()) - 1 > width_) ++bad_runs;
    FakeScreenView::ShownRun(row, column, glyphs);
  }
  void ShownPlainRun(int row, int column, std::string_view text) override {
    ++plain_runs;
    FakeScreenView::ShownPlainRun(row, column, text);
  }
  int runs = 0;
  int bad_runs = 0;
  int plain_runs = 0;

 private:
  int width_;
};

struct TextCase {
  const char* name;
  int width;
  int row;
  int column;
  std::string bytes;
};

TEST(TextScreenTest, WriteTextDoesWhatTheBytesDoOneByOne) {
  std::string rows_of_text;
  for (int i = 0; i < 30 * 40 + 7; ++i) rows_of_text += static_cast<char>(i % 9 ? 'a' + i % 26 : 9);
  const TextCase cases[] = {
      {"wrap at the last column", 40, 1, 1, std::string(45, 'x')},
      {"run that ends in the last column", 40, 3, 31,
       "0123456789"
       "\r"
       "next"},
      {"wrap and scroll on row 24", 80, 24, 70, "ABCDEFGHIJKLMNOP\rQRS"},
      {"last cell of row 24", 80, 24, 80,
       "z"
       "y"},
      {"control bytes inside a run", 80, 5, 1,
       std::string("ab\acd\tef\x1c\x1dgh\nij\x1d\x1d\x1dkl\x0cmn\x00\x08\xff\x1b[2J", 30)},
      {"tabs up to the last column", 40, 2, 36, "abc\tdef\t\tg"},
      {"many rows with scrolling", 40, 20, 1, rows_of_text},
      {"nothing", 80, 1, 1, ""},
  };
  for (const TextCase& c : cases) {
    FakeScreenView byte_view;
    TextScreen by_bytes(c.width, byte_view);
    by_bytes.SetCursor(c.row, c.column);
    Write(by_bytes, c.bytes);
    RunCheckingView run_view(c.width);
    TextScreen by_text(c.width, run_view);
    by_text.SetCursor(c.row, c.column);
    by_text.WriteText(c.bytes);

    // The events are compared one for one, so a run must leave the same record as its glyphs shown
    // singly, in the same order among the beeps, clears and row changes.
    EXPECT_EQ(run_view.events, byte_view.events) << c.name;
    EXPECT_EQ(run_view.bad_runs, 0) << c.name;
    EXPECT_EQ(by_text.Row(), by_bytes.Row()) << c.name;
    EXPECT_EQ(by_text.Column(), by_bytes.Column()) << c.name;
    EXPECT_EQ(by_text.ScrollCount(), by_bytes.ScrollCount()) << c.name;
    for (int row = 1; row <= TextScreen::kRows; ++row) {
      EXPECT_EQ(RowText(by_text, row), RowText(by_bytes, row)) << c.name << ", row " << row;
    }
  }
}

// An item's head: its text, up to eight bytes, the rest blanks.
std::uint64_t Head(std::string_view text) {
  std::uint64_t head = 0;
  for (std::size_t i = 0; i < 8; ++i) {
    // The first byte goes lowest, so " 10" gives 0x2020202020303120. The cast to an unsigned byte
    // keeps a char above 127 from being negative, which would set the higher bytes of the head as
    // well.
    head |= std::uint64_t{static_cast<std::uint8_t>(i < text.size() ? text[i] : ' ')} << (8 * i);
  }
  return head;
}

struct Item {
  std::string text;
  std::size_t size;
};

struct ItemCase {
  const char* name;
  int width;
  int row;
  int column;
  std::vector<Item> items;
};

// Items put one after another, then one more operation (and an item and a
// flush after it), show what the same texts put as glyphs show: the view
// hears of the items, as one run a row, before what happens next, or when
// the screen goes.
TEST(TextScreenTest, PlainItemsShowWhatTheirGlyphsShow) {
  const std::vector<Item> zones = {
      {" 10", 14}, {" 20", 14}, {" 1234567", 14}, {" 40", 14}, {" 50", 4}};
  // PutItemCells stores in three ways, and the short sizes reach each: 4 and 7 take two 4 byte
  // stores, 8, 9 and 16 two 8 byte stores, and 0, 1, 3 and 17 go to PutItemText. Two other cases
  // end an item in the very last column, as 27 + 14 - 1 = 40, where the put itself must go to the
  // next row.
  const ItemCase cases[] = {
      {"a row of zones", 80, 1, 1, zones},
      {"zones that scroll", 80, 24, 1, zones},
      {"short sizes",
       80,
       2,
       1,
       {{"", 0},
        {"a", 1},
        {"abc", 3},
        {"abcd", 4},
        {"abcdefg", 7},
        {"abcdefgh", 8},
        {"abcdefgh", 9},
        {"abcdef", 16},
        {"abcdefgh", 17}}},
      {"long sizes", 80, 2, 20, {{" 1", 23}, {"x", 30}, {"", 0}}},
      {"an item that fills the row", 40, 3, 27, {{"abcdefgh", 14}, {"next", 5}}},
      {"on the last cells of row 24", 40, 24, 30, {{" 9", 11}, {" 8", 3}}},
  };
  using Step = void (*)(TextScreen&);
  // Each operation here must first tell the view of the plain items still pending. After "nothing"
  // they are pending until the screen's destructor runs, unless an item and a flush follow.
  const std::pair<const char*, Step> afters[] = {
      {"nothing", [](TextScreen&) {}},
      {"a glyph", [](TextScreen& s) { s.Put('x'); }},
      {"glyphs", [](TextScreen& s) { s.PutGlyphs("yz"); }},
      {"bytes", [](TextScreen& s) { s.WriteText("ab\r\a"); }},
      {"next row", [](TextScreen& s) { s.NextRow(); }},
      {"cursor left", [](TextScreen& s) { s.CursorLeft(); }},
      {"cursor right", [](TextScreen& s) { s.CursorRight(); }},
      {"set cursor", [](TextScreen& s) { s.SetCursor(5, 7); }},
      {"clear", [](TextScreen& s) { s.Clear(); }},
      {"beep", [](TextScreen& s) { s.Beep(); }},
      {"flush", [](TextScreen& s) { s.Flush(); }},
  };
  for (const ItemCase& c : cases) {
    for (const auto& [after_name, after] : afters) {
      // The extra item starts a new run where the step left the cursor. If the run's start had not
      // moved along with the cursor, the events would differ here.
      for (bool item_after : {false, true}) {
        SCOPED_TRACE(testing::Message()
                     << c.name << ", then " << after_name << (item_after ? " and an item" : ""));
        // The views stand outside the inner block, so their events can still be compared after the
        // screens' destructors have handed over the last runs.
        RunCheckingView glyph_view(c.width);
        RunCheckingView item_view(c.width);
        std::string glyph_cells;
        std::string item_cells;
        int row = 0;
        int column = 0;
        {
          TextScreen by_glyphs(c.width, glyph_view);
          TextScreen by_items(c.width, item_view);
          for (TextScreen* screen : {&by_glyphs, &by_items}) screen->SetCursor(c.row, c.column);
          for (const Item& item : c.items) {
            std::string text = item.text;
            text.resize(item.size, ' ');
            by_glyphs.PutGlyphs(text);
            by_items.PutPlainItem(Head(item.text), item.size);
          }
          after(by_glyphs);
          after(by_items);
          if (item_after) {
            by_glyphs.PutGlyphs("z");
            by_items.PutPlainItem(Head("z"), 1);
            by_glyphs.Flush();
            by_items.Flush();
          }
          // Cells and cursor can be read only while the screens live, so they are copied out for
          // the checks after the block.
          for (int r = 1; r <= TextScreen::kRows; ++r) {
            glyph_cells += RowText(by_glyphs, r) + "\n";
            item_cells += RowText(by_items, r) + "\n";
          }
          EXPECT_EQ(by_items.ScrollCount(), by_glyphs.ScrollCount());
          row = by_items.Row() - by_glyphs.Row();
          column = by_items.Column() - by_glyphs.Column();
        }
        EXPECT_EQ(item_cells, glyph_cells);
        EXPECT_EQ(row, 0);
        EXPECT_EQ(column, 0);
        EXPECT_EQ(item_view.events, glyph_view.events);
        EXPECT_EQ(item_view.bad_runs, 0);
        // Glyphs are never handed over as plain items.
        EXPECT_EQ(glyph_view.plain_runs, 0);
      }
    }
  }
}

TEST(TextScreenTest, ARowOfPlainItemsReachesTheViewAsOneRun) {
  RunCheckingView view(80);
  TextScreen screen(80, view);
  // Four items of 14 and one of 4 fill columns 1 to 60 without a wrap, so the run's start stays at
  // column 1 until NextRow hands it over. Each three byte number is followed by 11 blanks from its
  // item's size.
  for (const char* number : {" 10", " 20", " 30", " 40"}) screen.PutPlainItem(Head(number), 14);
  screen.PutPlainItem(Head(" 50"), 4);
  screen.NextRow();
  EXPECT_EQ(view.plain_runs, 1);
  EXPECT_EQ(view.transcript, std::string(" 10") + std::string(11, ' ') + " 20" +
                                 std::string(11, ' ') + " 30" + std::string(11, ' ') + " 40" +
                                 std::string(11, ' ') + " 50 \n");
}

}  // namespace
}  // namespace brambler
