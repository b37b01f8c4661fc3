/*
 * Writes text to a TextScreen, catches the bytes its TerminalView sends and plays them onto
 * VtGrid, a small model of a terminal that is then compared cell by cell with the screen. The
 * bytes go to a temporary file, or to a pseudo terminal where the height, a resize or a signal
 * matters. A test has to flush the screen before it reads, as the view holds its output back until
 * then or until there is much of it. VtGrid keeps its cells, cursor and scrollback from one Play
 * to the next, so bytes drained piece by piece must be played in order and once only.
 */
#include "platform/terminal_view.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/terminal.h"
#include "platform/text_screen.h"
#include "testing/file_contents.h"
#include "testing/plain_item_rows.h"
#include "testing/test_pty.h"

namespace brambler {
namespace {

// Plays terminal output back onto a grid, understanding just the sequences a
// VT terminal would act on here; any other control byte is counted as one
// that should never have been sent. Rows that a line feed scrolls off the top
// of the whole screen are kept in its scrollback, as a terminal keeps them.
class VtGrid {
 public:
  // The scroll region starts as the whole screen, rows 1 to rows, so a line feed on the last row
  // scrolls and fills the scrollback.
  VtGrid(int rows, int columns)
      : rows_(rows), columns_(columns), cells_(static_cast<std::size_t>(rows * columns), U' ') {
    bottom_ = rows;
  }

  // Each call must hold whole sequences, as nothing is carried over to the next one. A CSI
  // sequence cut off by the end gets '?' as its final byte and, unless it is a private mode,
  // counts as a raw control; so does an escape without '[' after it.
  void Play(const std::string& bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      auto byte = static_cast<unsigned char>(bytes[i]);
      if (byte == 0x1b && i + 1 < bytes.size() && bytes[i + 1] == '[') {
        std::size_t end = i + 2;
        while (end < bytes.size() && !std::isalpha(static_cast<unsigned char>(bytes[end]))) ++end;
        Csi(bytes.substr(i + 2, end - i - 2), end < bytes.size() ? bytes[end] : '?');
        i = end;
      } else if (byte == '\r') {
        column_ = 1;
      } else if (byte == '\n') {
        LineFeed();
      } else if (byte == '\a') {
        ++bells;
      } else if (byte < 32 || byte == 127) {
        ++raw_controls;
      } else {
        // Glyph returns the length of the whole UTF-8 sequence and the loop adds one itself, hence
        // the minus one.
        i += Glyph(bytes, i) - 1;
      }
    }
  }

  // As a terminal window resized: rows come and go at the bottom, but a
  // cursor that would fall off pushes the top rows into the scrollback.
  void Resize(int rows) {
    // Only as many rows go as keep the cursor on the screen: from 40 rows to 12 with the cursor on
    // row 24, 12 rows are pushed and the cursor ends on row 12. When the screen grows the
    // difference is negative and nothing is pushed.
    const int pushed = std::max(row_ - rows, 0);
    for (int r = 1; r <= pushed; ++r) scrollback.push_back(Text(r));
    std::vector<char32_t> cells(static_cast<std::size_t>(rows * columns_), U' ');
    // Old row r + pushed becomes row r. Growing stops at the last old row and leaves blanks below;
    // shrinking drops the rows under the new bottom.
    for (int r = 1; r <= std::min(rows, rows_ - pushed); ++r) {
      for (int c = 1; c <= columns_; ++c) {
        cells[static_cast<std::size_t>((r - 1) * columns_ + c - 1)] = At(r + pushed, c);
      }
    }
    cells_ = std::move(cells);
    rows_ = rows;
    row_ -= pushed;
    // A resize makes the scroll region the whole screen again, whatever margins were set before.
    top_ = 1;
    bottom_ = rows;
  }

  // As a terminal that keeps its text at the bottom when it grows: the last
  // rows of the scrollback come back above it, and the cursor moves with it.
  void GrowPullingScrollback(int rows) {
    // rows must not be less than the present height. A short scrollback gives fewer rows than the
    // screen grew by, and the rest stay blank at the bottom.
    const int pulled = std::min(rows - rows_, static_cast<int>(scrollback.size()));
    std::vector<char32_t> cells(static_cast<std::size_t>(rows * columns_), U' ');
    for (int r = 1; r <= pulled; ++r) {
      // The newest rows come back in their old order: with 16 rows kept and 6 pulled, r = 1 takes
      // index 10 and r = 6 takes index 15.
      const std::u32string& text = scrollback[scrollback.size() - pulled + r - 1];
      // A kept row has lost its trailing blanks, so the copy may end early; the new cells are
      // blank already.
      std::copy(text.begin(), text.end(), cells.begin() + (r - 1) * columns_);
    }
    // The pulled rows leave the scrollback, or AllRows would list them twice.
    scrollback.resize(scrollback.size() - pulled);
    std::copy(cells_.begin(), cells_.end(), cells.begin() + pulled * columns_);
    cells_ = std::move(cells);
    rows_ = rows;
    row_ += pulled;
    top_ = 1;
    bottom_ = rows;
  }

  // The scrollback and then the screen, row by row.
  std::vector<std::u32string> AllRows() const {
    std::vector<std::u32string> all = scrollback;
    for (int r = 1; r <= rows_; ++r) all.push_back(Text(r));
    return all;
  }

  // Rows and columns count from 1 and are not checked against the grid's size.
  char32_t At(int row, int column) const {
    return cells_[static_cast<std::size_t>((row - 1) * columns_ + column - 1)];
  }

  // The row without its trailing blanks.
  std::u32string Text(int row) const {
    std::u32string text(&cells_[static_cast<std::size_t>((row - 1) * columns_)],
                        static_cast<std::size_t>(columns_));
    // On a blank row the search gives npos, and npos + 1 wraps to 0, so the result is the empty
    // string.
    return text.substr(0, text.find_last_not_of(U' ') + 1);
  }

  bool Blank() const {
    for (int r = 1; r <= rows_; ++r) {
      if (!Text(r).empty()) return false;
    }
    return true;
  }

  // Oldest row first, each without its trailing blanks.
  std::vector<std::u32string> scrollback;

  // The cursor, counted from 1. Tests read it to see where the terminal was left.
  int row_ = 1;
  int column_ = 1;
  int bells = 0;
  int raw_controls = 0;
  int bad_utf8 = 0;

 private:
  void Csi(const std::string& parameters, char final_byte) {
    int a = 0, b = 0;
    bool private_mode = !parameters.empty() && parameters[0] == '?';
    // A missing parameter stays 0, which the branches below turn into the default: a bare "H"
    // gives 0;0 and is clamped to row 1, column 1.
    std::sscanf(parameters.c_str() + (private_mode ? 1 : 0), "%d;%d", &a, &b);
    // Private modes change nothing that the grid models, so they are accepted without being
    // counted.
    if (private_mode) return;
    if (final_byte == 'A') {
      row_ = std::max(row_ - std::max(a, 1), 1);
    } else if (final_byte == 'B') {
      row_ = std::min(row_ + std::max(a, 1), rows_);
    } else if (final_byte == 'G') {
      column_ = std::clamp(a, 1, columns_);
    } else if (final_byte == 'H') {
      row_ = std::clamp(a, 1, rows_);
      column_ = std::clamp(b, 1, columns_);
    } else if (final_byte == 'J' && a == 2) {
      // An erase puts nothing into the scrollback and leaves the cursor where it is. Text that was
      // not scrolled off first is therefore lost, which lets the tests notice it.
      std::fill(cells_.begin(), cells_.end(), U' ');
    } else if (final_byte == 'K') {
      for (int c = column_; c <= columns_; ++c) Cell(row_, c) = U' ';
    } else if (final_byte == 'r') {
      // Without parameters the region is the whole screen again. Setting it also sends the cursor
      // home.
      top_ = a > 0 ? a : 1;
      bottom_ = b > 0 ? b : rows_;
      row_ = column_ = 1;
    } else {
      ++raw_controls;
    }
  }

  // Moves down without touching the column; only a carriage return goes back to column 1. Text
  // scrolls only when the cursor is on the region's last row.
  void LineFeed() {
    if (row_ != bottom_) {
      row_ = std::min(row_ + 1, rows_);
      return;
    }
    // With margins set inside the screen the top row of the region is simply lost, so a view that
    // scrolled that way would fail the scrollback tests.
    if (top_ == 1 && bottom_ == rows_) scrollback.push_back(Text(1));
    for (int r = top_; r < bottom_; ++r) {
      for (int c = 1; c <= columns_; ++c) Cell(r, c) = At(r + 1, c);
    }
    for (int c = 1; c <= columns_; ++c) Cell(bottom_, c) = U' ';
  }

  std::size_t Glyph(const std::string& bytes, std::size_t i) {
    auto lead = static_cast<unsigned char>(bytes[i]);
    std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for two, three or four
    // bytes. For E2 86 90 the lead gives 2, and the two bytes after it make 0x86 and then 0x2190,
    // the left arrow.
    char32_t code = length == 1 ? lead : lead & (0x3F >> (length - 1));
    for (std::size_t k = 1; k < length; ++k) {
      // Past the end of the input a zero stands in, which is no continuation byte and so counts as
      // bad UTF-8.
      auto next = static_cast<unsigned char>(i + k < bytes.size() ? bytes[i + k] : 0);
      if ((next & 0xC0) != 0x80) ++bad_utf8;
      code = (code << 6) | (next & 0x3F);
    }
    Cell(row_, column_) = code;
    if (column_ < columns_) ++column_;  // autowrap is off
    return length;
  }

  char32_t& Cell(int row, int column) {
    return cells_[static_cast<std::size_t>((row - 1) * columns_ + column - 1)];
  }

  int rows_;
  int columns_;
  std::vector<char32_t> cells_;
  int top_ = 1;
  // The region's last row; it depends on the height, so the constructor sets it.
  int bottom_;
};

void Write(TextScreen& screen, std::string_view bytes) {
  // The cast keeps bytes above 127 in the range 128 to 255 where char is signed.
  for (char c : bytes) screen.WriteByte(static_cast<std::uint8_t>(c));
}

// The model's rows first_row.. shown on the grid from grid row 1 on.
void ExpectGridShows(const VtGrid& grid, const TextScreen& screen, int first_row, int rows) {
  for (int r = 0; r < rows; ++r) {
    for (int c = 1; c <= screen.Width(); ++c) {
      // A mismatch ends this helper only, not the test that called it. Columns to the right of a
      // narrower screen are not compared.
      ASSERT_EQ(grid.At(r + 1, c), Cp437Glyph(screen.CellAt(first_row + r, c)))
          << "model row " << first_row + r << ", column " << c;
    }
  }
}

// What a terminal is sent when bytes are written to a screen of width one
// at a time, from row (1 to 24; 0 keeps the screen's first place).
std::string SentByteByByte(int width, std::string_view bytes, int row) {
  std::FILE* file = std::tmpfile();
  Terminal terminal(0, fileno(file));
  std::string sent;
  {
    // The output is read after the flush but while the view still lives, so anything its
    // destructor sends is not in it. The view is gone before the file is closed.
    TerminalView view(terminal, width);
    TextScreen screen(width, view);
    if (row != 0) screen.SetCursor(row, 1);
    Write(screen, bytes);
    screen.Flush();
    sent = FileContents(fileno(file));
  }
  std::fclose(file);
  return sent;
}

// A terminal view writing to a file, as on a 25-row terminal.
class TerminalViewTest : public testing::Test {
 protected:
  TerminalViewTest() : file_(std::tmpfile()), terminal_(0, fileno(file_)) {}
  ~TerminalViewTest() override { std::fclose(file_); }

  // All that was sent since the test began, so a test that wants one part has to note the size
  // before it.
  std::string Output() { return FileContents(fileno(file_)); }

  // Declared before terminal_, whose initializer needs the open file.
  std::FILE* file_;
  Terminal terminal_;
};

TEST_F(TerminalViewTest, EveryByteReachesTheTerminalAsItsGlyphNeverRaw) {
  TerminalView view(terminal_, 80);
  TextScreen screen(80, view);
  // Put shows every byte as a glyph, while WriteByte would act on some of them. The 256 glyphs
  // fill rows 1 to 3 and 16 columns of row 4.
  for (int byte = 0; byte < 256; ++byte) screen.Put(static_cast<std::uint8_t>(byte));
  screen.Flush();
  VtGrid grid(25, 80);
  grid.Play(Output());
  EXPECT_EQ(grid.raw_controls, 0);
  EXPECT_EQ(grid.bad_utf8, 0);
  ExpectGridShows(grid, screen, 1, 25);
  // Byte 27 stands in column 28, as byte 0 is in column 1. Byte 200 is on row 3, which starts with
  // byte 160, so in column 41.
  EXPECT_EQ(grid.At(1, 28), U'←');
  EXPECT_EQ(grid.At(3, 200 - 160 + 1), U'╚');
}

TEST_F(TerminalViewTest, AnEscapeSequenceFromAFileIsShownNotObeyed) {
  TerminalView view(terminal_, 80);
  TextScreen screen(80, view);
  Write(screen, "KEEP\r");
  Write(screen, "\x1b[2J\x1b]0;title\x07\x1b[31m");
  screen.Flush();
  std::string out = Output();
  // Only sequences that the view has no use for are searched for, as its own output holds escapes
  // too.
  EXPECT_EQ(out.find("\x1b]"), std::string::npos);
  EXPECT_EQ(out.find("\x1b[31m"), std::string::npos);
  VtGrid grid(25, 80);
  grid.Play(out);
  EXPECT_EQ(grid.raw_controls, 0);
  EXPECT_EQ(grid.bells, 1);  // byte 7 is the screen's beep
  ExpectGridShows(grid, screen, 1, 24);
  EXPECT_EQ(grid.At(1, 1), U'K');
  EXPECT_EQ(grid.At(2, 1), U'←');
}

TEST_F(TerminalViewTest, ScrollingKeepsRowTwentyFiveBlank) {
  TerminalView view(terminal_, 80);
  TextScreen screen(80, view);
  for (int i = 1; i <= 40; ++i) Write(screen, "LINE " + std::to_string(i) + "\r");
  Write(screen, std::string(80, '#'));  // wraps on row 24 and scrolls once more
  screen.Flush();
  VtGrid grid(25, 80);
  grid.Play(Output());
  ExpectGridShows(grid, screen, 1, 25);
  EXPECT_EQ(grid.row_, 24);
  EXPECT_EQ(grid.column_, 1);
}

TEST_F(TerminalViewTest, ClearAndCursorMovesFollowTheModel) {
  TerminalView view(terminal_, 40);
  TextScreen screen(40, view);
  Write(screen, "OLD TEXT\rMORE");
  screen.WriteByte(12);
  // The literal is split because C and D are hexadecimal digits and would otherwise be read as
  // part of the escape before them.
  Write(screen,
        "AB\x1d\x1d"
        "C\x1c"
        "D");
  screen.SetCursor(10, 5);
  screen.Flush();
  VtGrid grid(25, 80);
  grid.Play(Output());
  ExpectGridShows(grid, screen, 1, 24);
  EXPECT_EQ(grid.row_, 10);
  EXPECT_EQ(grid.column_, 5);
}

TEST_F(TerminalViewTest, OutputWaitsForFlushUntilItGrowsLarge) {
  TerminalView view(terminal_, 80);
  TextScreen screen(80, view);
  Write(screen, "PROMPT");
  // Even what the view sends at its start is held back until the first flush.
  EXPECT_EQ(Output(), "");
  screen.Flush();
  EXPECT_NE(Output().find("PROMPT"), std::string::npos);
  for (int i = 0; i < 400; ++i) Write(screen, std::string(79, 'x') + "\r");
  // Nothing was flushed by hand after the loop, so these bytes went out because the buffer had
  // grown.
  EXPECT_GE(Output().size(), BufferedOutput::kFlushThreshold);
}

struct TextCase {
  int width;
  std::string bytes;
};

// The cases cross the ends of rows: 45 glyphs wrap at 40, and 40 more fill a row exactly, so that
// y starts the next one. A tab from column 39 puts two blanks and stops at column 1 of the next
// row. The third string is given its length because it holds a zero byte, where it would otherwise
// end.
const TextCase kTextCases[] = {
    {40, std::string(45, 'x') + "\r" + std::string(40, '=') + "y"},
    {80, std::string(24 * 80 + 5, 'z') + "\r\r"},
    {80, std::string("ab\acd\tef\x1c\x1dgh\nij\x0ckl\x00\x08\xff\x1b[2J\xc9\xcd\r", 29)},
    {40, std::string(38, '-') + "\tAB\tC\x1d\x1d"
                                "D"},
};

TEST_F(TerminalViewTest, TextWrittenAtOnceSendsTheSameBytesAsByteByByte) {
  for (const TextCase& c : kTextCases) {
    const std::string by_bytes = SentByteByByte(c.width, c.bytes, 23);
    // The cases share one file, so this one's output starts at the size reached before its view is
    // made.
    std::size_t start = Output().size();
    TerminalView text_view(terminal_, c.width);
    TextScreen text_screen(c.width, text_view);
    // From row 23 even the short cases come close to the last row, and the long ones scroll.
    text_screen.SetCursor(23, 1);
    text_screen.WriteText(c.bytes);
    text_screen.Flush();
    std::string by_text = Output().substr(start);
    EXPECT_EQ(by_text, by_bytes) << c.bytes;
    VtGrid grid(25, 80);
    grid.Play(by_text);
    EXPECT_EQ(grid.raw_controls, 0) << c.bytes;
    ExpectGridShows(grid, text_screen, 1, 24);
  }
}

TEST_F(TerminalViewTest, RowsOfPlainItemsSendTheSameBytesAsByteByByte) {
  for (const PlainItemRows& c : kPlainItemRows) {
    // Row 0 leaves the cursor at its first place, as item_screen below does not move it either.
    const std::string by_bytes = SentByteByByte(c.width, PlainItemRowsText(c), 0);
    const std::size_t start = Output().size();
    TerminalView item_view(terminal_, c.width);
    TextScreen item_screen(c.width, item_view);
    PutPlainItemRows(item_screen, c);
    item_screen.Flush();
    const std::string by_items = Output().substr(start);
    EXPECT_EQ(by_items, by_bytes) << c.width << " wide, items of " << c.size;
    VtGrid grid(25, 80);
    grid.Play(by_items);
    ExpectGridShows(grid, item_screen, 1, 24);
  }
}

TEST(TerminalViewShortTest, AShortTerminalIsAWindowThatFollowsTheCursor) {
  TestPty pty(10, 80);
  ASSERT_TRUE(pty.Ok());
  Terminal terminal(pty.Slave(), pty.Slave());
  TerminalView view(terminal, 80);
  TextScreen screen(80, view);
  VtGrid grid(10, 80);
  for (int i = 1; i <= 15; ++i) Write(screen, "LINE " + std::to_string(i) + "\r");
  screen.Flush();
  grid.Play(pty.Drain());
  ExpectGridShows(grid, screen, 7, 10);  // rows 7 to 16, the cursor's row at the bottom
  screen.SetCursor(2, 3);
  screen.Put('*');
  screen.Flush();
  grid.Play(pty.Drain());
  // The window moves up just far enough to show row 2 at its top, so it holds rows 2 to 11.
  ExpectGridShows(grid, screen, 2, 10);
  for (int i = 1; i <= 30; ++i) Write(screen, "MORE " + std::to_string(i) + "\r");
  screen.Flush();
  grid.Play(pty.Drain());
  // From row 2, 22 returns reach row 24 and the other 8 scroll; the window then ends at row 24 and
  // starts at row 15.
  ExpectGridShows(grid, screen, 15, 10);
  EXPECT_EQ(grid.raw_controls, 0);
}

// The window grows and shrinks while rows are written: the view follows the
// size as at the start, and every row ends up in the scrollback or on screen.
TEST(TerminalViewResizeTest, AResizedTerminalIsFollowedAndNoRowIsLost) {
  TestPty pty(30, 80);
  ASSERT_TRUE(pty.Ok());
  Terminal terminal(pty.Slave(), pty.Slave());
  TerminalView view(terminal, 80);
  TextScreen screen(80, view);
  VtGrid grid(30, 80);
  int line = 0;
  for (const int rows : {40, 12, 30, 25}) {
    for (int i = 0; i < 40; ++i) Write(screen, "LINE " + std::to_string(++line) + "\r");
    // Everything written for the old size is played before the grid changes its own, or it would
    // land on the wrong rows.
    screen.Flush();
    grid.Play(pty.Drain());
    // The new size is set before the signal is raised, so a view that asks for the size on hearing
    // of it gets the new one.
    pty.Resize(rows, 80);
    grid.Resize(rows);
    ::raise(SIGWINCH);
  }
  for (int i = 0; i < 40; ++i) Write(screen, "LINE " + std::to_string(++line) + "\r");
  screen.Flush();
  grid.Play(pty.Drain());
  EXPECT_EQ(grid.raw_controls, 0);
  ExpectGridShows(grid, screen, 1, 25);
  // Rows may stand twice, as a resize pushes what is shown into the
  // scrollback, but each in its turn.
  int next = 1;
  for (const std::u32string& row : grid.AllRows()) {
    const std::string wanted = "LINE " + std::to_string(next);
    if (row == std::u32string(wanted.begin(), wanted.end())) ++next;
  }
  EXPECT_EQ(next, line + 1);
}

// The rows written before the view hears of a resize reach a terminal that
// has changed already: one that grew and brought rows of its scrollback back
// above the text, or one that shrank. None of them may land on a row that
// still holds another.
TEST(TerminalViewResizeTest, RowsInFlightWhenATerminalResizesAreNotLost) {
  struct Case {
    int rows;
    int new_rows;
  } cases[] = {{25, 31}, {40, 46}, {25, 19}, {40, 30}, {12, 18}};
  for (const Case& c : cases) {
    TestPty pty(c.rows, 80);
    ASSERT_TRUE(pty.Ok());
    Terminal terminal(pty.Slave(), pty.Slave());
    TerminalView view(terminal, 80);
    TextScreen screen(80, view);
    VtGrid grid(c.rows, 80);
    int line = 0;
    auto write_lines = [&] {
      for (int i = 0; i < 40; ++i) {
        // A clear in the middle of each batch makes the view push its rows in all three states:
        // before the resize, unaware of it and after the signal.
        if (i == 30) Write(screen, "\f");
        Write(screen, "LINE " + std::to_string(++line) + "\r");
      }
      screen.Flush();
      grid.Play(pty.Drain());
    };
    write_lines();
    pty.Resize(c.new_rows, 80);
    // The two grid methods stand for the two ways the text can shift under the view: down when old
    // rows return, up when rows are pushed off.
    if (c.new_rows > c.rows) {
      grid.GrowPullingScrollback(c.new_rows);
    } else {
      grid.Resize(c.new_rows);
    }
    // No signal has been raised yet, so these lines are written for the old height and played on a
    // grid of the new one.
    write_lines();
    ::raise(SIGWINCH);
    write_lines();
    EXPECT_EQ(grid.raw_controls, 0);
    int next = 1;
    for (const std::u32string& row : grid.AllRows()) {
      const std::string wanted = "LINE " + std::to_string(next);
      if (row == std::u32string(wanted.begin(), wanted.end())) ++next;
    }
    EXPECT_EQ(next, line + 1) << c.rows << " to " << c.new_rows << " rows";
  }
}

TEST(TerminalViewResizeTest, AfterAResumptionTheWholeModelIsDrawnAgain) {
  TestPty pty(25, 80);
  ASSERT_TRUE(pty.Ok());
  Terminal terminal(pty.Slave(), pty.Slave());
  TerminalView view(terminal, 80);
  TextScreen screen(80, view);
  VtGrid grid(25, 80);
  for (int i = 1; i <= 30; ++i) Write(screen, "LINE " + std::to_string(i) + "\r");
  screen.Flush();
  grid.Play(pty.Drain());
  // Wipes the grid and moves its cursor without the view's knowledge, so what it believes about
  // the terminal is wrong from here on.
  grid.Play("\x1b[H\x1b[2J[1]+  Stopped\r\n$ fg\r\n");  // the shell, meanwhile
  ::raise(SIGCONT);
  // No text is written after the signal, so the rows must come back from the model alone.
  screen.Flush();
  grid.Play(pty.Drain());
  ExpectGridShows(grid, screen, 1, 25);
  // Shows that the cursor was put right as well: the word has to land on row 24, where the 30
  // returns left the model's cursor.
  Write(screen, "AFTER");
  screen.Flush();
  grid.Play(pty.Drain());
  ExpectGridShows(grid, screen, 1, 25);
}

TEST(TerminalViewShortTest, TextWrittenAtOnceMovesTheWindowAsByteByByte) {
  for (const TextCase& c : kTextCases) {
    std::string shown[2];
    for (int way = 0; way < 2; ++way) {
      TestPty pty(10, 80);
      ASSERT_TRUE(pty.Ok());
      Terminal terminal(pty.Slave(), pty.Slave());
      TerminalView view(terminal, c.width);
      TextScreen screen(c.width, view);
      // With 10 rows on the terminal, the longer cases run from row 3 past the window's end and
      // make it move.
      screen.SetCursor(3, 1);
      if (way == 0) {
        Write(screen, c.bytes);
      } else {
        screen.WriteText(c.bytes);
      }
      screen.Flush();
      shown[way] = pty.Drain();
    }
    // The bytes themselves are compared, so the window must move at the same moments both ways,
    // not just end at the same place.
    EXPECT_EQ(shown[1], shown[0]) << c.bytes;
  }
}

// A terminal view on a pseudo terminal of the given height, played back on a grid.
class TerminalViewRowsTest : public testing::TestWithParam<int> {
 protected:
  TerminalViewRowsTest() : pty_(GetParam(), 80), grid_(GetParam(), 80) {}

  void Show(TextScreen& screen) {
    screen.Flush();
    grid_.Play(pty_.Drain());
  }

  void ExpectScrollback(int lines) {
    // Stops here when the count is wrong, as the loop below would index past the end.
    ASSERT_EQ(grid_.scrollback.size(), static_cast<std::size_t>(lines));
    for (int i = 1; i <= lines; ++i) {
      std::string line = "LINE " + std::to_string(i);
      EXPECT_EQ(grid_.scrollback[static_cast<std::size_t>(i - 1)],
                std::u32string(line.begin(), line.end()));
    }
  }

  // The rows that show the model: 10 on a terminal of 10 rows, 24 on those of 25 and 40.
  int Window() const { return std::min(GetParam(), TextScreen::kTextRows); }

  TestPty pty_;
  VtGrid grid_;
};

void WriteLines(TextScreen& screen, int lines) {
  for (int i = 1; i <= lines; ++i) {
    // The return goes before each line but the first, so the cursor stays at the end of the last
    // line and no blank row follows it.
    Write(screen, (i > 1 ? "\r" : "") + std::string("LINE ") + std::to_string(i));
  }
}

TEST_P(TerminalViewRowsTest, RowsScrolledOffTheTopAreKeptInTheScrollback) {
  ASSERT_TRUE(pty_.Ok());
  Terminal terminal(pty_.Slave(), pty_.Slave());
  TerminalView view(terminal, 80);
  TextScreen screen(80, view);
  WriteLines(screen, 30);
  Show(screen);
  EXPECT_EQ(grid_.raw_controls, 0);
  // 20 lines for 10 rows, 6 for the taller ones: a row that leaves a short window counts just as
  // one that the model scrolls away.
  ExpectScrollback(30 - Window());
  ExpectGridShows(grid_, screen, TextScreen::kTextRows - Window() + 1, Window());
  for (int r = Window() + 1; r <= GetParam(); ++r) EXPECT_EQ(grid_.Text(r), U"") << r;
  EXPECT_EQ(grid_.row_, Window());
  EXPECT_EQ(grid_.column_, 8);
}

TEST_P(TerminalViewRowsTest, AClearPushesTheTextIntoTheScrollbackAndASecondPushesNothing) {
  ASSERT_TRUE(pty_.Ok());
  Terminal terminal(pty_.Slave(), pty_.Slave());
  {
    TerminalView view(terminal, 80);
    TextScreen screen(80, view);
    WriteLines(screen, 5);
    screen.WriteByte(12);
    Show(screen);
    ExpectScrollback(5);
    EXPECT_TRUE(grid_.Blank());
    EXPECT_EQ(grid_.row_, 1);
    EXPECT_EQ(grid_.column_, 1);
    WriteLines(screen, 25);  // 5 more than before, then scrolled
    screen.WriteByte(12);
    // The screen is blank by now, so this clear must not add blank rows to the 5 + 25 lines
    // counted below.
    screen.WriteByte(12);
    Show(screen);
    ASSERT_EQ(grid_.scrollback.size(), 30u);
    EXPECT_EQ(grid_.scrollback.back(), U"LINE 25");
    EXPECT_TRUE(grid_.Blank());
    EXPECT_EQ(grid_.row_, 1);
    EXPECT_EQ(grid_.column_, 1);
  }
  // Called after the view is gone. Whatever both sent at the end is played next and must neither
  // push more rows nor move the cursor off row 1.
  terminal.Restore();
  grid_.Play(pty_.Drain());
  EXPECT_EQ(grid_.scrollback.size(), 30u);
  EXPECT_EQ(grid_.row_, 1);  // the shell's prompt on the blank screen, its history above
  EXPECT_EQ(grid_.raw_controls, 0);
}

TEST_P(TerminalViewRowsTest, AClearKeepsTheBlankRowsAboveTheLastText) {
  ASSERT_TRUE(pty_.Ok());
  Terminal terminal(pty_.Slave(), pty_.Slave());
  TerminalView view(terminal, 80);
  TextScreen screen(80, view);
  screen.SetCursor(3, 10);
  Write(screen, "X");
  screen.WriteByte(12);
  Show(screen);
  // Rows 1 to 3 are pushed: the blank ones above the text keep its place, while those below the
  // last text are left out.
  ASSERT_EQ(grid_.scrollback.size(), 3u);
  EXPECT_EQ(grid_.scrollback[0], U"");
  EXPECT_EQ(grid_.scrollback[2], U"         X");
  EXPECT_TRUE(grid_.Blank());
}

// One height below the 24 text rows, one with a single blank row under them and one with 16.
INSTANTIATE_TEST_SUITE_P(Heights, TerminalViewRowsTest, testing::Values(10, 25, 40));

}  // namespace
}  // namespace brambler
