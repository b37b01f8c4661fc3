/*
 * Checks the bytes a TranscriptView writes to a file descriptor when a TextScreen drives it. The
 * output goes to a temporary file that is then read back. Since the view buffers, a test either
 * flushes first or lets an inner block end: the screen is destroyed before the view, and the
 * view's destructor flushes what is left.
 */
#include "platform/transcript_view.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/stop_signals.h"
#include "platform/text_screen.h"
#include "testing/file_contents.h"
#include "testing/plain_item_rows.h"

namespace brambler {
namespace {

void Write(TextScreen& screen, std::string_view bytes) {
  for (char c : bytes) screen.WriteByte(static_cast<std::uint8_t>(c));
}

TEST(TranscriptViewTest, ShownBytesRowsClearsAndBeepsButNoCursorMoves) {
  std::FILE* file = std::tmpfile();
  {
    TranscriptView view(fileno(file));
    TextScreen screen(40, view);
    // After C the two moves left stop at column 1 and the move right returns to column 2, so D
    // follows C. The tab from column 3 to 9 is written as six blanks.
    Write(screen,
          "AB\r\a\x0c"
          "C\x1d\x1d\x1c"
          "D\tE");
    // The jump to row 5 leaves no byte behind, so the next glyph follows the E directly in the
    // file.
    screen.SetCursor(5, 5);
    Write(screen, std::string("\x1b[2J\x00\xff", 6));
    Write(screen, "\r" + std::string(40, '=') + "F");
    screen.Flush();
    // ESC, NUL and 255 as the screen shows them: an arrow, a blank, a hard space.
    EXPECT_EQ(FileContents(file),
              "AB\n\a\fCD      E\u2190[2J \u00A0\n" + std::string(40, '=') + "\nF");
  }
  std::fclose(file);
}

// Length of the UTF-8 sequence that starts at text[at], 0 when it is not one.
std::size_t Utf8Length(const std::string& text, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  // Leads from 0x80 to 0xBF are continuation bytes, and 0xC0 and 0xC1 could only start overlong
  // forms. Four byte sequences are refused as well, as no code page 437 symbol needs one. The
  // arrow U+2190 is E2 86 90, length 3.
  const std::size_t length = lead < 0x80                   ? 1
                             : lead >= 0xC2 && lead < 0xE0 ? 2
                             : lead >= 0xE0 && lead < 0xF0 ? 3
                                                           : 0;
  if (length == 0 || at + length > text.size()) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return 0;
  }
  return length;
}

// A program's bytes shown on the screen must not reach a terminal that later
// shows the transcript as anything but text.
TEST(TranscriptViewTest, EveryByteIsValidUtf8AndOnlyTheViewsOwnControlsAppear) {
  std::string every;
  for (int byte = 0; byte < 256; ++byte) every.push_back(static_cast<char>(byte));
  std::FILE* file = std::tmpfile();
  {
    TranscriptView view(fileno(file));
    TextScreen screen(80, view);
    // Once in runs and once byte by byte, so that both ways into the view are covered.
    screen.WriteText(every);
    Write(screen, every);
  }
  const std::string transcript = FileContents(file);
  std::fclose(file);
  for (std::size_t at = 0; at < transcript.size();) {
    const std::size_t length = Utf8Length(transcript, at);
    // This must stop the test: with a length of 0 the loop would never move on.
    ASSERT_NE(length, 0u) << "at " << at;
    const unsigned char c = static_cast<unsigned char>(transcript[at]);
    if (length == 1) {
      // 127 is left out because DEL is a control too. The plus prints the byte as a number.
      EXPECT_TRUE(c >= 32 ? c < 127 : c == '\n' || c == '\f' || c == '\a') << +c;
    }
    at += length;
  }
}

TEST(TranscriptViewTest, BuffersUntilFlushOrUntilLarge) {
  std::FILE* file = std::tmpfile();
  TranscriptView view(fileno(file));
  TextScreen screen(80, view);
  Write(screen, "PROMPT");
  EXPECT_EQ(FileContents(file), "");
  screen.Flush();
  EXPECT_EQ(FileContents(file), "PROMPT");
  // 79 glyphs and a return make 80 bytes a row, about 24,000 in all, and some must reach the file
  // with no Flush called.
  for (int i = 0; i < 300; ++i) Write(screen, std::string(79, 'x') + "\r");
  EXPECT_GE(FileContents(file).size(), BufferedOutput::kFlushThreshold);
  std::fclose(file);
}

TEST(TranscriptViewTest, TextWrittenAtOnceGivesTheSameBytesAsByteByByte) {
  const std::pair<int, std::string> cases[] = {
      {40, std::string(45, 'x') + "\r" + std::string(40, '=') + "y"},
      {80, std::string(24 * 80 + 5, 'z') + "\r\r"},
      {80, std::string("ab\acd\tef\x1c\x1dgh\nij\x0ckl\x00\x08\xff\x1b[2J\r", 27)},
      {40, std::string(38, '-') + "\tAB\tC"},
  };
  for (const auto& [width, bytes] : cases) {
    std::FILE* by_bytes = std::tmpfile();
    std::FILE* by_text = std::tmpfile();
    {
      TranscriptView byte_view(fileno(by_bytes));
      TextScreen byte_screen(width, byte_view);
      // Starting on row 23, the second wrap already scrolls, so most of the long text is written
      // while scrolling.
      byte_screen.SetCursor(23, 1);
      Write(byte_screen, bytes);
      TranscriptView text_view(fileno(by_text));
      TextScreen text_screen(width, text_view);
      text_screen.SetCursor(23, 1);
      text_screen.WriteText(bytes);
    }
    EXPECT_EQ(FileContents(by_text), FileContents(by_bytes)) << bytes;
    std::fclose(by_bytes);
    std::fclose(by_text);
  }
}

// A row's plain runs reach the transcript with its LF at once: short rows,
// rows past the short copy, empty ones, and the buffer filled past its
// threshold on the way.
TEST(TranscriptViewTest, RowsOfPlainItemsGiveTheSameBytesAsByteByByte) {
  for (const PlainItemRows& c : kPlainItemRows) {
    std::FILE* by_bytes = std::tmpfile();
    std::FILE* by_items = std::tmpfile();
    {
      TranscriptView byte_view(fileno(by_bytes));
      TextScreen byte_screen(c.width, byte_view);
      Write(byte_screen, PlainItemRowsText(c));
      TranscriptView item_view(fileno(by_items));
      TextScreen item_screen(c.width, item_view);
      PutPlainItemRows(item_screen, c);
    }
    EXPECT_EQ(FileContents(by_items), FileContents(by_bytes))
        << c.width << " wide, items of " << c.size;
    std::fclose(by_bytes);
    std::fclose(by_items);
  }
}

TEST(TranscriptViewTest, AClosedPipeIsIgnored) {
  StopSignals signals;  // SIGPIPE ignored, as in a run
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  ::close(ends[0]);
  {
    TranscriptView view(ends[1]);
    TextScreen screen(80, view);
    Write(screen, "nobody reads this\r");
    screen.Flush();
    // The first flush has already failed by now; writing and flushing again must do no harm
    // either. There is nothing to compare: the test passes by getting to its end.
    Write(screen, "nor this");
    screen.Flush();
  }
  ::close(ends[1]);
}

}  // namespace
}  // namespace brambler
