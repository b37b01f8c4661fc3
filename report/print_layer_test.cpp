/*
 * Checks the layout rules with tables of width, starting column and expected output. LineTarget
 * gathers the bytes and follows the column, so that tests can compare both what was written and
 * where the position ended. The joined way of printing a number is also held against the plain
 * text way, column by column, and counts are checked through a RecordingTarget.
 */
#include "report/print_layer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>

#include "report/format_number.h"
#include "testing/recording_target.h"

namespace brambler {
namespace {

// A screen-like target: wraps after its last column, ends lines with '\n'.
class LineTarget : public PrintTarget {
 public:
  explicit LineTarget(int width) : width_(width) {}

  void WriteChar(std::uint8_t byte) override {
    out += static_cast<char>(byte);
    // The increment stands first in the test so that the column also moves where there is no
    // limit. At width 80 the 80th byte makes the column 81 and ends the line at once, before
    // another byte comes.
    if (++column_ > width_ && width_ != kNoLimit) EndLine();
  }
  int CurrentColumn() const override { return column_; }
  int LineWidth() const override { return width_; }
  void EndLine() override {
    out += '\n';
    column_ = 1;
  }

  // Moves the position to a column without an item of the layer.
  void SkipTo(int column) {
    // Expects a target still at column 1 and a column within the width: for column 80 it writes 79
    // bytes, one short of the wrap. Clearing out leaves the position alone.
    WriteChars(std::string(column - 1, 'x'));
    out.clear();
  }

  std::string out;

 private:
  int width_;
  int column_ = 1;
};

std::string Blanks(int n) { return std::string(n, ' '); }

TEST(PrintLayerTest, NumberIsFollowedByOneBlank) {
  LineTarget target(80);
  PrintNumber(target, 1.0f, Separator::Semicolon);
  PrintText(target, " = ", Separator::Semicolon);
  EXPECT_EQ(target.out, " 1  = ");
  // Three bytes for the number with its blank and three for the text lead from column 1 to 7.
  EXPECT_EQ(target.CurrentColumn(), 7);
}

TEST(PrintLayerTest, CommaAdvancesThroughTheZonesOfEachWidth) {
  // A two-digit number with its sign place and blank takes four bytes, so ten more fill a zone of
  // 14. At width 80 the fifth number starts at 57, and the zone at 71 would end at 84, so the
  // comma ends the line.
  const std::string z = Blanks(10);
  const std::pair<int, std::string> cases[] = {
      {80, " 10 " + z + " 20 " + z + " 30 " + z + " 40 " + z + " 50 \n 60 " + z},
      {40, " 10 " + z + " 20 \n 30 " + z + " 40 \n 50 " + z + " 60 \n"},
      {255, " 10 " + z + " 20 " + z + " 30 " + z + " 40 " + z + " 50 " + z + " 60 " + z},
  };
  for (const auto& [width, expected] : cases) {
    LineTarget target(width);
    for (float value : {10.0f, 20.0f, 30.0f, 40.0f, 50.0f, 60.0f}) {
      PrintNumber(target, value, Separator::Comma);
    }
    EXPECT_EQ(target.out, expected) << "width " << width;
  }
}

TEST(PrintLayerTest, CommaFromAZoneStartGoesToTheNextZone) {
  // Column 250 of width 255 gets three blanks to 253 although that zone would run to 266, because
  // 255 means no limit.
  struct Case {
    int width, column;
    std::string out;
  } const cases[] = {
      {80, 1, Blanks(14)}, {80, 15, Blanks(14)}, {80, 56, Blanks(1)},   {80, 57, "\n"},
      {40, 14, Blanks(1)}, {40, 15, "\n"},       {255, 250, Blanks(3)},
  };
  for (const Case& c : cases) {
    LineTarget target(c.width);
    target.SkipTo(c.column);
    ApplySeparator(target, Separator::Comma);
    EXPECT_EQ(target.out, c.out) << "width " << c.width << " column " << c.column;
  }
}

// However the layer joins a number, its blank and its comma, the bytes are
// those of the number's text printed as a text with the comma behind it.
TEST(PrintLayerTest, NumberWithCommaFromEveryColumnIsItsTextWithTheComma) {
  const float values[] = {7.0f, -12345.0f, 1234567.0f, 2.5f, -1.5e-9f};
  for (int width : {40, 80, 255}) {
    for (int column = 1; column <= width; ++column) {
      for (float value : values) {
        LineTarget joined(width);
        LineTarget apart(width);
        joined.SkipTo(column);
        apart.SkipTo(column);
        PrintNumber(joined, value, Separator::Comma);
        // PrintText adds no blank of its own, so the one PrintNumber puts after a number is added
        // here.
        PrintText(apart, FormatNumber(value) + " ", Separator::Comma);
        ASSERT_EQ(joined.out, apart.out)
            << "width " << width << " column " << column << " " << value;
        ASSERT_EQ(joined.CurrentColumn(), apart.CurrentColumn());
      }
      LineTarget joined(width);
      LineTarget apart(width);
      joined.SkipTo(column);
      apart.SkipTo(column);
      // The 16-bit overload brings its text into the buffer by another way than the float one, so
      // it is compared too, with its lowest value.
      PrintNumber(joined, std::int16_t{-32768}, Separator::Comma);
      PrintText(apart, "-32768 ", Separator::Comma);
      ASSERT_EQ(joined.out, apart.out) << "width " << width << " column " << column;
    }
  }
}

TEST(PrintLayerTest, FitRuleStartsANewLineOnlyForItemsThatOverrun) {
  // From column 77 of 80, four bytes end at 80 and fit, while five end at 81 and do not. A length
  // of 100 stays at column 1, and width 255 turns the test off.
  struct Case {
    int width, column, length;
    bool new_line;
  } const cases[] = {
      {80, 77, 4, false}, {80, 77, 5, true}, {80, 1, 100, false},
      {80, 2, 79, false}, {80, 2, 80, true}, {255, 200, 100, false},
  };
  for (const Case& c : cases) {
    LineTarget target(c.width);
    target.SkipTo(c.column);
    FitRule(target, c.length);
    EXPECT_EQ(target.out, c.new_line ? "\n" : "")
        << "column " << c.column << " length " << c.length;
  }
}

TEST(PrintLayerTest, TabMovesToItsColumnOrToTheNextLine) {
  // A tab to the current column writes nothing, and one to an earlier column goes by way of the
  // next line: from 17 to 16 gives a line end and 15 blanks.
  struct Case {
    int width, column, tab;
    std::string out;
  } const cases[] = {
      {80, 16, 16, ""},
      {80, 17, 16, "\n" + Blanks(15)},
      {80, 41, 68, Blanks(27)},
      {80, 1, 0, ""},  // below 1 counts as 1
      {80, 5, -3, "\n"},
      {80, 5, 81, "\n"},  // past the width wraps round to column 1
      {80, 1, 90, Blanks(9)},
      {255, 1, 200, Blanks(199)},
      {255, 200, 250, Blanks(50)},
  };
  for (const Case& c : cases) {
    LineTarget target(c.width);
    target.SkipTo(c.column);
    PrintTab(target, c.tab);
    EXPECT_EQ(target.out, c.out) << "column " << c.column << " tab " << c.tab;
  }
}

TEST(PrintLayerTest, EmptyStatementIsABareNewLine) {
  LineTarget target(80);
  PrintText(target, "ab", Separator::Semicolon);
  // The first empty statement ends the line that "ab" left open; the second gives an empty line.
  PrintText(target, "", Separator::EndOfStatement);
  PrintText(target, "", Separator::EndOfStatement);
  EXPECT_EQ(target.out, "ab\n\n");
}

TEST(PrintLayerTest, IntegerNumberUsesItsOwnText) {
  LineTarget target(80);
  PrintNumber(target, std::int16_t{-32768}, Separator::Semicolon);
  PrintNumber(target, std::int16_t{7}, Separator::EndOfStatement);
  // The minus sign stands where 7 has its leading blank, and the blank behind a number is kept
  // even before a line end.
  EXPECT_EQ(target.out, "-32768  7 \n");
}

TEST(PrintCountTest, IntegerTextBeyondSixteenBits) {
  // 32767 is the last count that goes through PrintNumber and 32768 the first that is formatted
  // apart; both must have the same form.
  const std::pair<std::int64_t, const char*> cases[] = {
      {0, " 0 "},         {-1, "-1 "},        {3, " 3 "},          {32767, " 32767 "},
      {32768, " 32768 "}, {40000, " 40000 "}, {-40000, "-40000 "}, {3000000000, " 3000000000 "}};
  for (const auto& [count, text] : cases) {
    RecordingTarget target;
    PrintCount(target, count, Separator::Semicolon);
    EXPECT_EQ(target.bytes, text);
  }
}

}  // namespace
}  // namespace brambler
