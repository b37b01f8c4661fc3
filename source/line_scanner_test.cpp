/*
 * Feeds source lines to a LineScanner and compares the tokens and line numbers that come out with
 * tables worked by hand, or with a second scan of the same line. Lines go in either alone, where
 * the scanner makes the masks, or inside a larger text whose masks the test makes first. The
 * fixture keeps one scanner for a whole test, so its cases also show that no state of one line
 * leaks into the next.
 */
#include "source/line_scanner.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/error_locations.h"
#include "platform/run_error.h"
#include "source/keyword_table.h"
#include "source/number_reading.h"
#include "testing/counting_sink.h"

namespace brambler {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;

struct Flushed {
  std::string token;
  std::string suffix;
  float line;
  bool operator==(const Flushed&) const = default;
};

// GoogleTest finds this by argument-dependent lookup for its failure messages, so it must stay in
// the namespace of Flushed.
void PrintTo(const Flushed& f, std::ostream* os) {
  *os << '"' << f.token << "\" suffix \"" << f.suffix << "\" line " << f.line;
}

class RecordingSink : public TokenSink {
 public:
  void FlushToken(std::string_view token, std::string_view name_suffix, float line) override {
    EXPECT_FALSE(token.empty());
    flushed.push_back({std::string(token), std::string(name_suffix), line});
  }
  std::vector<Flushed> flushed;
};

class RecordingEcho : public LineNumberEcho {
 public:
  void Echo(float line_number) override { echoed.push_back(line_number); }
  std::vector<float> echoed;
};

class LineScannerTest : public testing::Test {
 protected:
  // Scans without masks. Clears the recorded tokens but not the echo, which a test that looks at
  // it must clear between lines. Returns a copy, so the result survives the next scan.
  std::vector<Flushed> Scan(const std::string& line) {
    sink_.flushed.clear();
    scanner_.ScanLine(line);
    return sink_.flushed;
  }

  KeywordTable keywords_;
  RecordingSink sink_;
  RecordingEcho echo_;
  // Declared last: it is built from references to the members above, which must exist before it
  // and outlive it.
  LineScanner scanner_{keywords_, sink_, &echo_};
};

struct ScanCase {
  std::string line;
  std::vector<Flushed> tokens;
};

// TO is a keyword, so TOTAL leaves TAL. Digits start a token only where a line number may stand:
// GOTO 100 gives 100, #1 gives none. A TAB after GOTO ends that expectation; a blank or comma does
// not. In 180 the letters lengthen the number, so 100ELSE200 is one token.
TEST_F(LineScannerTest, SplitsLinesIntoTokens) {
  // DATA skips through the next colon even inside quotes: in DATA "A:B",C the B is scanned, and
  // the quote after it hides C. That skip leaves ERASE in force, so B in ERASE A DATA 1:B keeps
  // the suffix, while a plain colon ends it. The line number is read up to the first blank:
  // 210PRINTX has none and files X under 0, but 230PRINT X reads 230.
  const ScanCase cases[] = {
      {"10 ON X GOTO 100,200", {{"X", "", 10}, {"100", "", 10}, {"200", "", 10}}},
      {"20 IF A THEN 100 ELSE 200", {{"A", "", 20}, {"100", "", 20}, {"200", "", 20}}},
      {"30 TOTAL=5", {{"TAL", "", 30}}},
      {"40 PRINT #1,A", {{"A", "", 40}}},
      {"50 X=&H1F", {{"X", "", 50}, {"&H1F", "", 50}}},
      {"50 X&H1", {{"X", "", 50}, {"&H1", "", 50}}},
      {"60 A$(3)=1", {{"A$(", "", 60}}},
      {"70 ERASE A,B", {{"A", "(", 70}, {"B", "(", 70}}},
      {"70 ERASE A, B", {{"A", "(", 70}, {"B", "(", 70}}},
      {"70 ERASE A:B=1", {{"A", "(", 70}, {"B", "", 70}}},
      {"70 ERASE A, B PRINT C", {{"A", "(", 70}, {"B", "(", 70}, {"C", "", 70}}},
      {"70 ERASE A$ \"Q\" B%", {{"A$", "(", 70}, {"B%", "(", 70}}},
      {"70 ERASE A DATA 1:B", {{"A", "(", 70}, {"B", "(", 70}}},
      {"80 PRINT \"X:Y\";Z", {{"Z", "", 80}}},
      {"80 PRINT \"ABC", {}},
      {"90 DATA 1,2,THREE:GOTO 100", {{"100", "", 90}}},
      {"90 DATA 1,2,THREE", {}},
      {"90 DATA \"A:B\",C", {{"B", "", 90}}},
      {"100 REM GOTO 200", {}},
      {"100 'GOTO 200", {}},
      {"100 X=1 ' GOTO 200", {{"X", "", 100}}},
      {"110 RESUME NEXT", {}},
      {"110 RESUME 200", {{"200", "", 110}}},
      {"120 GOTO 100 : GOSUB 200", {{"100", "", 120}, {"200", "", 120}}},
      {"130 IF X THEN PRINT 100", {{"X", "", 130}}},
      {"140 GO TO 100", {{"GO", "", 140}}},
      {"150 GOTO\t100", {}},
      {"160 print x", {}},
      {"170 FNA(X)", {{"FNA(", "", 170}, {"X", "", 170}}},
      {"180 GOTO 100ELSE200", {{"100ELSE200", "", 180}}},
      {"190 BAND=COUNT+1", {{"BAND", "", 190}, {"COUNT", "", 190}}},
      {"200 A1.5=.5", {{"A1.5", "", 200}}},
      {"210PRINTX", {{"X", "", 0}}},
      {" 220 GOTO 10", {{"10", "", 0}}},
      {"230PRINT X", {{"X", "", 230}}},
      {"240 GOTO .5", {{".5", "", 240}}},
      {"250 X! = Y# + Z", {{"X!", "", 250}, {"Y#", "", 250}, {"Z", "", 250}}},
      {"", {}},
  };
  for (const ScanCase& c : cases) {
    EXPECT_THAT(Scan(c.line), ElementsAreArray(c.tokens)) << c.line;
  }
}

// Masks handed in with the line are those of the text around it, from any
// place before it: the bytes before the line and after its end, here ones
// that start and continue tokens, give no token.
TEST_F(LineScannerTest, MasksOfTheTextAroundTheLineScanAsTheLinesOwn) {
  const std::string lines[] = {"10 ON X GOTO 100,200",
                               "70 ERASE A, B PRINT C",
                               "70 ERASE A DATA 1:B",
                               "70 ERASE A$ \"Q\" B% 'C",
                               "80 PRINT \"ABC",
                               "90 DATA 1,2,THREE",
                               "100 X=1 ' GOTO 200",
                               "180 GOTO 100ELSE200",
                               "210PRINTX",
                               "",
                               "X",
                               std::string(70, 'A') + "=B(1)+\"Q\"",
                               "120 RANDOMIZE"};
  for (const std::string& line : lines) {
    const std::vector<Flushed> own = Scan(line);
    // The line begins one place after start, behind the quote: 31 puts it at 32, and 63 at 64,
    // where the second 64-byte block begins.
    for (std::size_t start : {0, 1, 5, 31, 63, 64, 100}) {
      // A scan that began too early would meet the open quote and lose the line; one that ran on
      // would join BC to a last token such as 200. The tail supplies readable bytes past the
      // line's end.
      const std::string text =
          std::string(start, 'A') + "\"" + line + "BC\"D" + std::string(70, 'E');
      std::vector<LineMaskBlock> masks(LineMaskBlocks(text.size()));
      ClassifyLineBytes(text, masks.data());
      // Classification is given only the text, so the line's end is marked afterwards, in the
      // masks it has filled.
      MarkLineEnd(start + 1, line.size(), masks.data());
      sink_.flushed.clear();
      scanner_.ScanLine(std::string_view(text).substr(start + 1, line.size()), masks.data(),
                        start + 1);
      EXPECT_EQ(sink_.flushed, own) << '"' << line << "\" from " << start + 1;
    }
  }
}

// A line that the reader ends at its limit is followed in its text by the
// next line's bytes: a parenthesis or type mark there is none of the line's.
TEST_F(LineScannerTest, MarksPastTheLineInItsTextAreNotTheLines) {
  for (const std::string line : {"10 X", "10 GOTO 100", "10 ERASE A", "10 A$=&H1F"}) {
    const std::vector<Flushed> own = Scan(line);
    for (const std::string after : {"(", "$", "%(", "#1"}) {
      const std::string text = line + after;
      std::vector<LineMaskBlock> masks(LineMaskBlocks(text.size()));
      ClassifyLineBytes(text, masks.data());
      MarkLineEnd(0, line.size(), masks.data());
      sink_.flushed.clear();
      scanner_.ScanLine(std::string_view(text).substr(0, line.size()), masks.data(), 0);
      EXPECT_EQ(sink_.flushed, own) << '"' << line << "\" before \"" << after << '"';
    }
  }
}

TEST_F(LineScannerTest, LineOfMoreTokensThanOneHandOverKeepsThemAllInOrder) {
  for (int count : {63, 64, 65, 128, 129, 300}) {
    std::string line = "10 ERASE";
    std::vector<Flushed> expected;
    for (int t = 0; t < count; ++t) {
      const std::string name = "A" + std::to_string(t);
      line += (t == 0 ? " " : ",") + name;
      expected.push_back({name, "(", 10});
    }
    // The apostrophe makes the second copy a remark, whose names must add nothing: 10 ERASE
    // A0,A1'10 ERASE A0,A1 gives two tokens.
    EXPECT_EQ(Scan(line + "'" + line), expected) << count;
  }
}

// Every byte after the field its own token, on either side of the most a
// line's tokens are kept for without a room of its own.
TEST_F(LineScannerTest, LineOfATokenEveryByteKeepsThemAll) {
  for (std::size_t length : {255, 256, 257, 600}) {
    // An ampersand starts a token but does not lengthen one. The field and its blank take three
    // bytes, so length 257 gives 254 tokens.
    const std::string line = "10 " + std::string(length - 3, '&');
    const std::vector<Flushed> expected(length - 3, Flushed{"&", "", 10});
    EXPECT_EQ(Scan(line), expected) << length;
  }
}

// The echo gets the number as read; the tokens get it with 65536 taken off once from 32768 upward.
// So 40000 is filed as -25536, and 98304 as 32768, since the subtraction is not repeated. The
// field stops at the first blank, so 1 2 gives 1, although ReadNumber would join both digits if
// given them.
TEST_F(LineScannerTest, ReadsEchoesAndFoldsLineNumbers) {
  const struct {
    std::string line;
    float echoed;
    float filed;
  } cases[] = {
      {"1.5 X", 1.5f, 1.5f},     {"-5 X", -5, -5},
      {"&H10 X", 16, 16},        {"40000 X", 40000, -25536},
      {"65536 X", 65536, 0},     {"98304 X", 98304, 32768},
      {"32767 X", 32767, 32767}, {"&HFFFF X", -1, -1},
      {"1 2 X", 1, 1},           {"16777217 X", 16777216, 16777216 - 65536},
  };
  for (const auto& c : cases) {
    echo_.echoed.clear();
    EXPECT_THAT(Scan(c.line), ElementsAre(Flushed{"X", "", c.filed})) << c.line;
    EXPECT_THAT(echo_.echoed, ElementsAre(c.echoed)) << c.line;
  }
}

// A plain line number is handed on as a whole number too, folded as the
// float is; any other as none, also after a plain one.
TEST(LineScannerWholeLineTest, HandsOnPlainLineNumbersAsWholeNumbers) {
  struct LineSink : TokenSink {
    void FlushToken(std::string_view, std::string_view, float) override { ADD_FAILURE(); }
    void FlushLine(const PendingToken*, const PendingToken*, float line,
                   std::int32_t whole) override {
      lines.emplace_back(line, whole);
    }
    std::vector<std::pair<float, std::int32_t>> lines;
  };
  constexpr std::int32_t kNone = TokenSink::kNotWholeLine;
  // &H10 and 1E2 are whole in value but not written as plain digits, so they give kNone. Past 2 to
  // the 24th the two numbers part: 123456789 becomes 123456792 as a float, while the whole number
  // stays exact; both are then less 65536.
  const struct {
    std::string line;
    float filed;
    std::int32_t whole_line;
  } cases[] = {
      {"10 X", 10, 10},
      {"1.5 X", 1.5f, kNone},
      {"40000 X", -25536, -25536},
      {"-5 X", -5, kNone},
      {"32767 X", 32767, 32767},
      {"&H10 X", 16, kNone},
      {"32768 X", -32768, -32768},
      {"0000009 X", 9, 9},
      {"98304 X", 32768, 32768},
      {"1E2 X", 100, kNone},
      {"65536 X", 0, 0},
      {"16777217 X", 16777216 - 65536, 16777217 - 65536},
      {"123456789 XXXXXXXX", 123456792 - 65536, 123456789 - 65536},
  };
  KeywordTable keywords;
  LineSink sink;
  LineScanner scanner(keywords, sink, nullptr);
  for (const auto& c : cases) {
    sink.lines.clear();
    scanner.ScanLine(c.line);
    EXPECT_THAT(sink.lines, ElementsAre(std::pair{c.filed, c.whole_line})) << c.line;
  }
}

// Plain digits are read at once where they and their blank lie in the first
// eight bytes: the value must be the one the general reading gives, at every
// count of digits and next to the bytes that border the digits in the code.
TEST_F(LineScannerTest, PlainLineNumbersReadAsTheGeneralReading) {
  // Seven digits and a blank fill the eight bytes exactly; with eight digits the blank falls
  // outside. The slash and colon are the codes next to 0 and 9, and the bytes b0 and b9 are those
  // digits with the top bit set, which a test of the low bits alone would accept.
  const char* const lines[] = {
      "7 X",          "7 XXXXXXXX",   "12 XXXXXX",  "0000009 X",     "1234567 X",
      "12345678 X",   "123456789 X",  "1234567",    "9/9 XXXXXX",    "9:9 XXXXXX",
      "9\x80 XXXXXX", "9\xb9 XXXXXX", "9.5 XXXXXX", "123 \xb0XXXXX", " 1 XXXXXXXX",
      "0 X=1",        "00000 XXXX",   "65535 XXXX", "60000 X",       "10\tX XXXXXX",
  };
  for (const std::string line : lines) {
    echo_.echoed.clear();
    Scan(line);
    const std::size_t blank = line.find(' ');
    // Cut through the first blank, and empty without one, so 1234567 alone must echo 0.
    const std::string field = blank == std::string::npos ? "" : line.substr(0, blank + 1);
    EXPECT_THAT(echo_.echoed, ElementsAre(static_cast<float>(ReadNumber(field).value))) << line;
  }
}

TEST_F(LineScannerTest, OverflowingFieldIsError6WithoutEcho) {
  for (const std::string line : {"1E40 GOTO 10", "&H10000 X", "2E38 X"}) {
    echo_.echoed.clear();
    sink_.flushed.clear();
    try {
      // The field is read before anything is handed on, so neither the echo nor a token such as
      // the 10 after GOTO may arrive before the throw.
      scanner_.ScanLine(line);
      ADD_FAILURE() << "no error for " << line;
    } catch (const RunError& error) {
      EXPECT_EQ(error.Code(), errors::kOverflow) << line;
      EXPECT_EQ(error.Location(), locations::kLineNumberOverflow) << line;
    }
    EXPECT_THAT(echo_.echoed, IsEmpty()) << line;
    EXPECT_THAT(sink_.flushed, IsEmpty()) << line;
  }
}

TEST_F(LineScannerTest, CountsLinesAndBytesPerFile) {
  // Ten bytes, none and ten make 20: an empty line counts as a line and echoes 0, and line ends
  // add no bytes.
  for (const char* line : {"10 PRINT X", "", "20 GOTO 10"}) scanner_.ScanLine(line);
  EXPECT_EQ(scanner_.LineTotal(), 3);
  EXPECT_EQ(scanner_.ByteTotal(), 20);
  EXPECT_THAT(echo_.echoed, ElementsAre(10, 0, 20));
  scanner_.ResetFile();
  EXPECT_EQ(scanner_.LineTotal(), 0);
  EXPECT_EQ(scanner_.ByteTotal(), 0);
}

// Past 16,777,216 a single-precision sum loses bytes at every line; the
// totals are counted exactly and only then shown as reals.
TEST(LineScannerTotalsTest, TotalsStayExactPastSinglePrecision) {
  KeywordTable keywords;
  CountingSink sink;
  LineScanner scanner(keywords, sink, nullptr);
  const std::string line = "1 " + std::string(253, '*');
  // The division gives 65793, so 66793 lines of 255 bytes make 17032215, which a float rounds to
  // 17032216.
  const long lines = 16777216 / 255 + 1000;
  for (long i = 0; i < lines; ++i) scanner.ScanLine(line);
  EXPECT_EQ(scanner.ByteTotal(), static_cast<float>(lines * 255));  // 17032216, not 17033212
  EXPECT_EQ(scanner.LineTotal(), static_cast<float>(lines));
  EXPECT_EQ(sink.tokens, 0);
  scanner.ResetFile();
  scanner.ScanLine(line);
  EXPECT_EQ(scanner.ByteTotal(), 255);
}

TEST(LineScannerEchoTest, ScansWithoutEcho) {
  KeywordTable keywords;
  RecordingSink sink;
  LineScanner scanner(keywords, sink, nullptr);
  scanner.ScanLine("10 X");
  EXPECT_THAT(sink.flushed, ElementsAre(Flushed{"X", "", 10}));
}

}  // namespace
}  // namespace brambler
