#include "source/source_reader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/error_locations.h"
#include "platform/run_error.h"
#include "source/line_masks.h"
#include "testing/fake_input_file.h"

namespace brambler {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;

std::vector<std::string> ReadAll(FakeInputFile& file) {
  SourceReader reader(file);
  std::vector<std::string> lines;
  while (!reader.EndOfInput()) lines.emplace_back(reader.ReadSourceLine());
  EXPECT_TRUE(reader.EndOfInput());
  return lines;
}

std::vector<std::string> ReadAll(const std::string& bytes) {
  FakeInputFile file(bytes);
  return ReadAll(file);
}

const std::string kEof = "\x1a";
const std::string kZero(1, '\0');

struct ReaderCase {
  const char* name;
  std::string bytes;
  std::vector<std::string> lines;
};

TEST(SourceReaderTest, CutsLinesByTheLineRules) {
  const std::string x126(126, 'X'), x127(127, 'X'), x255(255, 'X'), x300(300, 'Y');
  const std::string x254(254, 'X');
  const ReaderCase cases[] = {
      {"two lines", "10 A\r\n20 B\r\n" + kEof, {"10 A", "20 B"}},
      {"empty file", "", {}},
      {"mark first", kEof + "10 A\r\n", {}},
      {"no mark: zero filler is an empty line", "10 A\r\n", {"10 A", ""}},
      {"exactly one record", x126 + "\r\n", {x126}},
      {"last line without end", "10 A", {"10 A"}},
      {"last line without end, marked", "10 A" + kEof, {"10 A"}},
      {"CR alone", "10 A\r20 B\r\n" + kEof, {"10 A", "20 B"}},
      {"LF alone kept", "10 A\n20 B\r\n" + kEof, {"10 A\n20 B"}},
      {"LF CR kept", "10 A\n\r20 B\r\n" + kEof, {"10 A\n\r20 B"}},
      {"LF LF kept", "A\n\nB\r\n" + kEof, {"A\n\nB"}},
      {"LF then zero", "A\n" + kZero + "B\r\n" + kEof, {"A\nB"}},
      {"LF before mark", "10 A\n" + kEof, {"10 A\n"}},
      {"zero dropped", "10 A" + kZero + "B\r\n" + kEof, {"10 AB"}},
      {"CR then zero", "10 A\r" + kZero + "20 B\r\n" + kEof, {"10 A", "20 B"}},
      {"CR before mark", "10 A\r" + kEof, {"10 A"}},
      {"overlong line", x300 + "\r\n" + kEof, {x300.substr(0, 255), x300.substr(255)}},
      {"line of 255", x255 + "\r\n" + kEof, {x255, ""}},
      {"LF as 255th character", x254 + "\n\rB\r\n" + kEof, {x254 + "\n", "", "B"}},
      {"nothing behind the mark", "10 A" + kEof + "20 B\r\n", {"10 A"}},
      {"CR LF across records", x127 + "\r\n20 B\r\n" + kEof, {x127, "20 B"}},
      {"control and high bytes kept", "1 \t\x7f\xff\r\n" + kEof, {"1 \t\x7f\xff"}},
  };
  for (const ReaderCase& c : cases) {
    EXPECT_THAT(ReadAll(c.bytes), ElementsAreArray(c.lines)) << c.name;
  }
}

// Wherever the host's pieces end, inside a line, between CR and LF or just
// before a line end, the lines are the same.
TEST(SourceReaderTest, PiecesEndingAnywhereGiveTheSameLines) {
  const std::string z260(260, 'Z');
  const std::string bytes =
      "10 A\r\n20 B\r30\r\r\n" + z260 + "\r\n40\n\r50" + kZero + "C\r\n\r\n9\r" + kEof + "X";
  const std::vector<std::string> lines = {"10 A",  "20 B",      "30", "", z260.substr(0, 255),
                                          "ZZZZZ", "40\n\r50C", "",   "9"};
  for (std::size_t piece = 1; piece <= bytes.size(); ++piece) {
    FakeInputFile file(bytes);
    file.LimitPieces(piece);
    EXPECT_THAT(ReadAll(file), ElementsAreArray(lines)) << "pieces of " << piece;
  }
}

// How each line ended and whether it holds a LF, whether it stood plain in
// the block or was taken byte by byte: the next line's place in the text
// follows from the end, the listing's pieces from the LF.
TEST(SourceReaderTest, TellsHowEachLineEndedAndWhetherItHoldsALineFeed) {
  using End = SourceReader::LineEnd;
  const std::string x300(300, 'X');
  const std::string bytes = "10 A\r\n20 B\r30\n\r\r\n" + x300 + "\r" + kZero + "9\n";
  const std::vector<End> ends = {End::kCarriageReturnLineFeed, End::kCarriageReturn,
                                 End::kCarriageReturnLineFeed, End::kNone,
                                 End::kCarriageReturn,         End::kNone};
  const std::vector<bool> line_feeds = {false, false, true, false, false, true};
  for (std::size_t piece = 1; piece <= bytes.size(); piece += 7) {
    FakeInputFile file(bytes);
    file.LimitPieces(piece);
    SourceReader reader(file);
    std::vector<End> seen;
    std::vector<bool> seen_line_feeds;
    while (!reader.EndOfInput()) {
      reader.ReadSourceLine();
      seen.push_back(reader.LastLineEnd());
      seen_line_feeds.push_back(reader.LastLineHoldsLineFeed());
    }
    EXPECT_THAT(seen, ElementsAreArray(ends)) << "pieces of " << piece;
    EXPECT_THAT(seen_line_feeds, ElementsAreArray(line_feeds)) << "pieces of " << piece;
  }
}

// The text line a line begins on counts every LF before it, inside lines
// and after a CR alike; a lone CR and a cut at 255 count none. After many
// lines too, where lines are taken where they stand in a large block.
TEST(SourceReaderTest, TellsTheTextLineEachLineBeginsOn) {
  const std::string x300(300, 'X');
  const std::string tail =
      "10 A\r\n20 B\r30\nX\r\n40\n\r\n\nY\r\n" + x300 + "\r\n50\r\n" + kZero + "9";
  const std::vector<std::uint64_t> tail_lines = {1, 2, 2, 4, 8, 8, 9, 10};
  for (const std::size_t before : {0, 500}) {
    std::string bytes;
    std::vector<std::uint64_t> lines;
    for (std::size_t line = 1; line <= before; ++line) {
      bytes += "1 A\r\n";
      lines.push_back(line);
    }
    bytes += tail;
    for (const std::uint64_t line : tail_lines) lines.push_back(before + line);
    for (std::size_t piece = 1; piece < bytes.size() + 5; piece += 5) {
      FakeInputFile file(bytes);
      file.LimitPieces(piece);
      SourceReader reader(file);
      std::vector<std::uint64_t> seen;
      while (!reader.EndOfInput()) {
        reader.ReadSourceLine();
        seen.push_back(reader.TextLine());
      }
      EXPECT_THAT(seen, ElementsAreArray(lines)) << before << " before, pieces of " << piece;
    }
  }
}

// The next line or the end told by one call, as the test of the end and the
// read tell them: with masks and without, in pieces and whole, for lines far
// into a block where they stand plain, a mark that ends the data at a line's
// start, and the lines after one that holds a LF.
TEST(SourceReaderTest, TheNextLineOrTheEndIsWhatTheEndTestAndTheReadTell) {
  std::string many;
  for (int i = 0; i < 500; ++i) many += std::to_string(i) + " PRINT A\r\n";
  const std::string tails[] = {
      "",
      kEof + "10 A\r\n",
      "10 A\n\r20 B\r\n30 C\r\n" + many,
      "10 A\nB\r\n20\r30\r\n" + kEof,
      "10 A\r" + kEof,
      "10" + kZero + "A\r\n20\r\n" + many + kZero,
      std::string(300, 'X') + "\r\n40\r\n" + many + "\n",
      "50 A",
  };
  for (const std::string& tail : tails) {
    const std::string bytes = many + tail;
    for (const bool masks : {false, true}) {
      for (const std::size_t piece : {bytes.size() + 1, std::size_t{7}}) {
        FakeInputFile two_file(bytes), one_file(bytes);
        two_file.LimitPieces(piece);
        one_file.LimitPieces(piece);
        SourceReader two(two_file), one(one_file);
        two.MakeLineMasks(masks);
        one.MakeLineMasks(masks);
        std::size_t lines = 0;
        for (std::string_view line = one.NextSourceLine(); line.data() != nullptr;
             line = one.NextSourceLine()) {
          ASSERT_FALSE(two.EndOfInput()) << lines << " lines of " << tail;
          ASSERT_EQ(line, two.ReadSourceLine()) << lines << " lines of " << tail;
          EXPECT_EQ(one.LastLineEnd(), two.LastLineEnd()) << line;
          EXPECT_EQ(one.LastLineHoldsLineFeed(), two.LastLineHoldsLineFeed()) << line;
          EXPECT_EQ(one.TextLine(), two.TextLine()) << line;
          EXPECT_EQ(one.LastLineMasks() == nullptr, two.LastLineMasks() == nullptr) << line;
          EXPECT_EQ(one.LastLineMaskStart(), two.LastLineMaskStart()) << line;
          ++lines;
        }
        EXPECT_TRUE(two.EndOfInput()) << lines << " lines of " << tail;
        EXPECT_EQ(one.NextSourceLine().data(), nullptr) << "the end stays";
      }
    }
  }
}

// Far into a block, where lines stand plain, each kind of line end and the
// lines after it tell how they ended and where they begin as a reader that
// makes no masks tells it.
TEST(SourceReaderTest, EachKindOfLineEndAmongPlainLinesIsToldAsWithoutMasks) {
  std::string many;
  for (int i = 0; i < 300; ++i) many += std::to_string(i) + " PRINT A\r\n";
  const std::string ends[] = {"10 A\r",
                              std::string(255, 'F'),
                              "10 A\nB\r\n",
                              "10 A\n\r",
                              "1" + kZero + "0\r\n",
                              "10 A\r\r",
                              "10 A\r" + kZero,
                              "1" + kZero + "0\r",
                              std::string(100, 'F') + kZero + std::string(200, 'G')};
  for (const std::string& end : ends) {
    const std::string bytes = many + end + many + end + "20 B\r\n" + many;
    FakeInputFile plain_file(bytes), masked_file(bytes);
    SourceReader plain(plain_file), masked(masked_file);
    masked.MakeLineMasks(true);
    while (!plain.EndOfInput()) {
      ASSERT_FALSE(masked.EndOfInput());
      const std::string line(plain.ReadSourceLine());
      ASSERT_EQ(masked.ReadSourceLine(), line) << end;
      ASSERT_EQ(masked.LastLineEnd(), plain.LastLineEnd()) << line << " after " << end;
      ASSERT_EQ(masked.TextLine(), plain.TextLine()) << line << " after " << end;
      ASSERT_EQ(masked.LastLineHoldsLineFeed(), plain.LastLineHoldsLineFeed()) << line;
    }
    EXPECT_TRUE(masked.EndOfInput()) << end;
  }
}

TEST(SourceReaderTest, LinesEndedByLineFeedOnlyComeInPiecesOf255) {
  std::string bytes;
  for (int i = 0; i < 100; ++i) bytes += "10 A\n";
  EXPECT_THAT(ReadAll(bytes), ElementsAre(bytes.substr(0, 255), bytes.substr(255)));
}

// Each byte that ends a plain run, and each other control byte, which a line
// keeps, at every place in the bytes tested at once and in the next ones.
TEST(SourceReaderTest, RunEndsAreFoundAtEveryOffset) {
  const std::string tail(40, 'T');
  for (std::size_t at = 0; at <= 70; ++at) {
    const std::string front(at, 'X');
    EXPECT_THAT(ReadAll(front + "\r\nYY\r\n\x1a"), ElementsAre(front, "YY")) << at;
    EXPECT_THAT(ReadAll(front + "\rYY\r\n\x1a"), ElementsAre(front, "YY")) << at;
    EXPECT_THAT(ReadAll(front + "\nZ\r\n\x1a"), ElementsAre(front + "\nZ")) << at;
    EXPECT_THAT(ReadAll(front + std::string(1, '\0') + "Z\r\n\x1a"), ElementsAre(front + "Z"))
        << at;
    EXPECT_THAT(ReadAll(front + "\r\n\x1aZZ\r\n"), ElementsAre(front)) << at;
    for (const char* kept : {"\t", "\x01", "\x0c", "\x1b\x1f", "\x7f\x80\xff"}) {
      const std::string line = front + kept + tail;
      EXPECT_THAT(ReadAll(line + "\r\nYY\r\n\x1a"), ElementsAre(line, "YY")) << at;
    }
  }
}

// With the lines' masks asked for, the same lines, ends and text lines; each
// line's masks, where given, those of its own bytes at every place up to its end.
TEST(SourceReaderTest, LinesWithTheirMasksAreTheSameLinesAndMasksAsAlone) {
  std::string across_blocks;
  for (int i = 0; across_blocks.size() < 140000; ++i) {
    across_blocks += std::to_string(i) + " PRINT \"A\";B$" + std::string(i % 70, 'C') + "\r\n";
  }
  // Lines of nearly the longest length, which begin at many places near
  // where a new stretch of the text is sorted.
  std::string long_lines;
  for (int i = 0; long_lines.size() < 400000; ++i) {
    std::string line = std::to_string(i) + " REM ";
    line.resize(247 + i % 8, 'L');
    long_lines += line + "\r\n";
  }
  std::vector<std::string> inputs = {
      across_blocks,
      long_lines,
      "10 A\r\n20 B\r30\n\r\r\n" + std::string(300, 'X') + "\r" + kZero + "9\n",
      std::string(255, 'Q') + "\r\n" + std::string(254, 'R') + "\r\n" + std::string(256, 'S'),
      "1 \t\x7f\xff\"'&\r\n2 A\x01B\x1b\r\n3\r" + kEof + "4 X\r\n",
  };
  for (std::size_t at = 0; at <= 130; ++at) {
    inputs.push_back(std::string(at, 'X') + "\r\nY Z\r\n" + std::string(at, '1') + "\t2\r\n");
  }
  bool masks_given = false;
  for (const std::string& bytes : inputs) {
    FakeInputFile alone_file(bytes), masked_file(bytes);
    SourceReader alone(alone_file), masked(masked_file);
    masked.MakeLineMasks(true);
    while (!alone.EndOfInput()) {
      ASSERT_FALSE(masked.EndOfInput());
      const std::string line(alone.ReadSourceLine());
      ASSERT_EQ(masked.ReadSourceLine(), line);
      EXPECT_EQ(masked.LastLineEnd(), alone.LastLineEnd()) << line;
      EXPECT_EQ(masked.LastLineHoldsLineFeed(), alone.LastLineHoldsLineFeed()) << line;
      EXPECT_EQ(masked.TextLine(), alone.TextLine()) << line;
      EXPECT_EQ(alone.LastLineMasks(), nullptr);
      const LineMaskBlock* const masks = masked.LastLineMasks();
      if (masks == nullptr) continue;
      masks_given = true;
      std::vector<LineMaskBlock> own(LineMaskBlocks(line.size()));
      ClassifyLineBytes(line, own.data());
      for (std::size_t place = 0; place <= line.size(); ++place) {
        const std::size_t at = masked.LastLineMaskStart() + place;
        const auto bit = [&](std::uint64_t mask, std::size_t p) { return (mask >> (p % 64)) & 1; };
        ASSERT_EQ(bit(masks[at / 64].event, at), bit(own[place / 64].event, place))
            << place << " of \"" << line << '"';
        ASSERT_EQ(bit(masks[at / 64].word, at), bit(own[place / 64].word, place))
            << place << " of \"" << line << '"';
        ASSERT_EQ(bit(masks[at / 64].quote, at), bit(own[place / 64].quote, place))
            << place << " of \"" << line << '"';
      }
    }
    EXPECT_TRUE(masked.EndOfInput());
  }
#if defined(BRAMBLER_LINE_MASKS_AVX2)
  // Where the processor can, the lines that stand plain come with masks.
  EXPECT_EQ(masks_given, __builtin_cpu_supports("avx2") != 0);
#endif
}

TEST(SourceReaderTest, ReadingPastTheEndIsError62) {
  FakeInputFile file("10 A\r\n" + kEof);
  SourceReader reader(file);
  EXPECT_EQ(reader.ReadSourceLine(), "10 A");
  EXPECT_TRUE(reader.EndOfInput());
  try {
    reader.ReadSourceLine();
    FAIL() << "no error";
  } catch (const RunError& error) {
    EXPECT_EQ(error.Code(), errors::kInputPastEnd);
    EXPECT_EQ(error.Location(), locations::kSourcePastEnd);
  }
}

// The next read is made only for a line that needs it: each line whose end
// lies in the bytes held comes before a failure of that read, and a line that
// runs past them after it.
TEST(SourceReaderTest, ALineWhoseEndIsHeldComesBeforeTheNextRead) {
  struct HeldCase {
    const char* name;
    std::string held;
    std::vector<std::string> lines;
    bool fails;
  };
  const HeldCase cases[] = {
      {"a line runs past", "10 A\r\n20", {"10 A"}, true},
      {"a LF inside a held line", "10 A\n20 B\r\n30", {"10 A\n20 B"}, true},
      {"a CR last, its LF unseen", "10 A\r\n20 B\r", {"10 A"}, true},
      {"a zero inside a held line", "10 A\r\n2" + kZero + "0 B\r\n3", {"10 A", "20 B"}, true},
      {"the mark last", "10 A\r\n20" + kEof, {"10 A", "20"}, false},
      {"the mark inside a line", "10 A\r\n20" + kEof + "3", {"10 A", "20"}, false},
      {"the mark before the last", "10 A\r\n20 B\r\n" + kEof + "3", {"10 A", "20 B"}, false},
  };
  std::string many;
  std::vector<std::string> many_lines;
  for (int i = 0; i < 300; ++i) {
    many_lines.push_back(std::to_string(i) + " PRINT A");
    many += many_lines.back() + "\r\n";
  }
  for (const HeldCase& c : cases) {
    for (const bool after_many : {false, true}) {
      for (const bool masks : {false, true}) {
        const std::string held = (after_many ? many : "") + c.held;
        std::vector<std::string> expected = after_many ? many_lines : std::vector<std::string>{};
        expected.insert(expected.end(), c.lines.begin(), c.lines.end());
        FakeInputFile file(held + "MORE\r\n");
        file.LimitPieces(held.size());
        file.FailAfter(1, errors::kDiskMediaError);
        SourceReader reader(file);
        reader.MakeLineMasks(masks);
        std::vector<std::string> lines;
        bool failed = false;
        try {
          while (!reader.EndOfInput()) lines.emplace_back(reader.ReadSourceLine());
        } catch (const RunError& error) {
          EXPECT_EQ(error.Code(), errors::kDiskMediaError) << c.name;
          failed = true;
        }
        EXPECT_THAT(lines, ElementsAreArray(expected))
            << c.name << (after_many ? " after many" : "");
        EXPECT_EQ(failed, c.fails) << c.name << (after_many ? " after many" : "");
      }
    }
  }
}

TEST(SourceReaderTest, DiskFaultsAreRaisedWithTheirCode) {
  FakeInputFile at_open("10 A\r\n");
  at_open.FailAfter(0, errors::kDiskNotReady);
  EXPECT_THROW(
      {
        try {
          SourceReader reader(at_open);
        } catch (const RunError& error) {
          EXPECT_EQ(error.Code(), errors::kDiskNotReady);
          throw;
        }
      },
      RunError);

  std::string big;
  while (big.size() < 200000) big += "10 PRINT X\r\n";
  FakeInputFile later(big);
  later.FailAfter(1, errors::kDiskMediaError);
  SourceReader reader(later);
  try {
    while (!reader.EndOfInput()) reader.ReadSourceLine();
    FAIL() << "no error";
  } catch (const RunError& error) {
    EXPECT_EQ(error.Code(), errors::kDiskMediaError);
    EXPECT_EQ(error.Location(), locations::kSourceReadFailed);
  }
}

// The record is the meaning, not the unit of reading: a large file is read in
// large blocks, and pieces of any size give the same lines.
TEST(SourceReaderTest, ReadsLargeBlocksAndAcceptsShortPieces) {
  std::string big;
  for (int i = 0; big.size() < 3'000'000; ++i) big += std::to_string(i) + " PRINT X\r\n";
  FakeInputFile whole(big);
  const std::vector<std::string> lines = ReadAll(whole);
  EXPECT_LE(whole.ReadSizes().size(), big.size() / 65536 + 2);
  EXPECT_EQ(lines.back(), "");  // zero filler after the last CR LF

  FakeInputFile pieces(big);
  pieces.LimitPieces(7);
  EXPECT_EQ(ReadAll(pieces), lines);
}

}  // namespace
}  // namespace brambler
