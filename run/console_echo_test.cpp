#include "run/console_echo.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/transcript_view.h"
#include "report/print_layer.h"
#include "testing/fake_screen_view.h"
#include "testing/file_contents.h"

namespace brambler {
namespace {

// Whole numbers of every length up to seven digits and past it, negative
// ones, reals and both numbers the store folds; runs that keep their
// thousands, leave them and come back to them.
constexpr float kNumbers[] = {0,       7,       10,   99,   100,    9999,  65529,     123456,
                              1234567, 9999999, 1e7f, -5,   -65529, 1.5f,  0.25f,     -0.0f,
                              40000,   65536,   1,    12,   123,    999,   1000,      1999,
                              2000,    2010,    2000, 1001, 12999,  13000, 123456792, 1e8f};

enum class By { kPrintNumber, kEcho, kEchoPlain };

struct Shown {
  std::vector<FakeScreenView::Event> events;
  std::string cells;
  int row = 0;
  int column = 0;
  long scrolls = 0;
  std::string transcript;
};

// The numbers echoed one after another from (row, column) on a screen whose
// rows are full of text, by the echo or by PrintNumber with a comma: once
// on a screen that records every event and once on the transcript.
Shown Echoed(int width, int row, int column, By by) {
  Shown shown;
  FakeScreenView view;
  std::FILE* file = std::tmpfile();
  {
    TranscriptView transcript(fileno(file));
    TextScreen recorded(width, view);
    TextScreen streamed(width, transcript);
    for (TextScreen* screen : {&recorded, &streamed}) {
      for (int r = 1; r < TextScreen::kTextRows; ++r) {
        screen->PutGlyphs(std::string(static_cast<std::size_t>(width), 'a' + r % 26));
      }
      screen->SetCursor(row, column);
      ConsoleEcho echo(*screen);
      ConsoleTarget console(*screen);
      for (float number : kNumbers) {
        // As the scanner hands them: plain digits as the integer they spell.
        const bool plain = !std::signbit(number) && number == std::floor(number);
        if (by == By::kPrintNumber) {
          PrintNumber(console, number, Separator::Comma);
        } else if (by == By::kEchoPlain && plain) {
          echo.EchoPlain(static_cast<long>(number));
        } else {
          echo.Echo(number);
        }
      }
    }
    recorded.Flush();
    shown.events = view.events;
    for (int r = 1; r <= TextScreen::kRows; ++r) {
      for (int c = 1; c <= width; ++c) {
        shown.cells.push_back(static_cast<char>(recorded.CellAt(r, c)));
      }
    }
    shown.row = recorded.Row();
    shown.column = recorded.Column();
    shown.scrolls = recorded.ScrollCount();
  }
  shown.transcript = FileContents(file);
  std::fclose(file);
  return shown;
}

// From every column of the first rows and of the rows that scroll, the
// echo's zones, blanks, wraps and scrolls are PrintNumber's to the byte.
TEST(ConsoleEchoTest, ShowsWhatPrintNumberWithACommaShowsFromEveryPlace) {
  for (int width : {40, 80}) {
    for (int row : {1, 23, TextScreen::kTextRows}) {
      for (int column = 1; column <= width; ++column) {
        SCOPED_TRACE(testing::Message() << width << " columns, from " << row << "," << column);
        const Shown general = Echoed(width, row, column, By::kPrintNumber);
        for (By by : {By::kEcho, By::kEchoPlain}) {
          const Shown echoed = Echoed(width, row, column, by);
          ASSERT_EQ(echoed.cells, general.cells);
          ASSERT_EQ(echoed.events, general.events);
          ASSERT_EQ(echoed.row, general.row);
          ASSERT_EQ(echoed.column, general.column);
          ASSERT_EQ(echoed.scrolls, general.scrolls);
          ASSERT_EQ(echoed.transcript, general.transcript);
        }
      }
    }
  }
}

}  // namespace
}  // namespace brambler
