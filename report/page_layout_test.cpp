/*
 * Checks the pages PageLayout prints, byte for byte: headings, form feeds, page numbers, and how
 * source lines are cut and counted. Most tests build a Fixture, whose layout prints to a
 * RecordingTarget; some use Reach to bring it to a given page and line count first, then compare
 * the bytes that follow with HeadingLines and the expected text. The last test runs the same
 * listing through a DiskTarget as well and compares the file with the recorded bytes.
 */
#include "report/page_layout.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "report/disk_target.h"
#include "testing/dos_text.h"
#include "testing/fake_output_file.h"
#include "testing/recording_target.h"

namespace brambler {
namespace {

constexpr char kEnd[] = "\r\n";

// Year, month, day, hour, minute, second, hundredths; the heading shows it as 03-15-1983 and
// 14:05:09.
const ClockReading kDemoTime{1983, 3, 15, 14, 5, 9, 0};

// What StartPage writes for a heading, without the form feed.
std::string HeadingLines(const std::string& heading, int page) {
  // "PAGE" belongs in column 68, so a heading of up to 67 characters is padded to 67. A longer one
  // has passed that column: its line ends, and "PAGE" follows 67 blanks on the next.
  const std::string pad = heading.size() <= 67 ? std::string(67 - heading.size(), ' ')
                                               : std::string(kEnd) + std::string(67, ' ');
  return heading + pad + "PAGE " + std::to_string(page) + " " + kEnd + kEnd + kEnd;
}

struct Fixture {
  explicit Fixture(bool lists = true) : page(target, lists) {
    page.BuildPageHeading("DEMO.BAS", kDemoTime);
  }
  // Must be declared before page: the layout keeps a reference to the target, and its destructor
  // may still hand room back to it.
  RecordingTarget target;
  PageLayout page;
};

// Brings the layout to page number page with count lines counted on it, as a
// listing would, and drops what that printed.
void Reach(Fixture& f, int page, int count) {
  // Each StartPage leaves the count at 3, so a count from 3 to 61 can be reached with one-line
  // sources. At 61 the next line would start a page of its own and the checks below would fail.
  for (int i = 0; i < page; ++i) f.page.StartPage();
  for (int i = f.page.PageLineCount(); i < count; ++i) f.page.ListSourceLine("x");
  f.target.bytes.clear();
  ASSERT_EQ(f.page.PageNumber(), page);
  ASSERT_EQ(f.page.PageLineCount(), count);
}

TEST(PageLayoutTest, FirstListingPageByteForByte) {
  Fixture f;
  f.page.StartPage();
  f.page.ListSourceLine("10 REM DEMONSTRATION");
  f.page.ListSourceLine("20 PRINT A$");
  EXPECT_EQ(f.target.bytes,
            "\x0c'DEMO.BAS'       03-15-1983     14:05:09                           PAGE 1 \r\n"
            "\r\n\r\n10 REM DEMONSTRATION\r\n20 PRINT A$\r\n");
  // Three lines for the heading and its two empty ones, then the two listed.
  EXPECT_EQ(f.page.PageLineCount(), 5);
  EXPECT_EQ(f.page.PageNumber(), 1);
}

TEST(PageLayoutTest, TimeIsRoundedToWholeSeconds) {
  struct Case {
    ClockReading now;
    const char* stamp;
  };
  // From 50 hundredths on, the second goes up and carries into minute and hour, but never into the
  // date: 23:59:59.50 on 12-31 becomes 24:00:00 of the same day. At 49 nothing changes.
  const Case cases[] = {
      {{1983, 12, 31, 23, 59, 59, 70}, "12-31-1983     24:00:00"},
      {{1983, 12, 31, 23, 59, 59, 50}, "12-31-1983     24:00:00"},
      {{2024, 2, 9, 14, 5, 9, 49}, "02-09-2024     14:05:09"},
      {{2024, 2, 9, 10, 59, 59, 50}, "02-09-2024     11:00:00"},
      {{2024, 2, 9, 10, 14, 59, 99}, "02-09-2024     10:15:00"},
      {{2024, 2, 9, 0, 0, 0, 0}, "02-09-2024     00:00:00"},
  };
  for (const Case& c : cases) {
    Fixture f;
    f.page.BuildPageHeading("A.LST", c.now);
    EXPECT_EQ(f.page.PageHeading(), std::string("'A.LST'       ") + c.stamp);
  }
}

TEST(PageLayoutTest, FormFeedBeforeAPage) {
  struct Case {
    bool lists;
    int page_number;
    bool form_feed;
  };
  // Only the first page of a file without a listing goes without a form feed.
  const Case cases[] = {{false, 0, false}, {false, 1, true}, {false, 5, true}, {true, 0, true}};
  for (const Case& c : cases) {
    Fixture f(c.lists);
    Reach(f, c.page_number, c.page_number == 0 ? 0 : 3);
    f.page.StartPage();
    EXPECT_EQ(f.target.bytes.starts_with('\x0c'), c.form_feed) << c.lists << c.page_number;
    EXPECT_EQ(f.page.PageNumber(), c.page_number + 1);
  }
}

TEST(PageLayoutTest, LongFileNamePutsPageOnASecondLine) {
  // The heading is the name and 32 characters more. A name of 35 gives 67, the longest that leaves
  // "PAGE" on the same line; 36 gives 68 and moves it to the next.
  for (std::size_t length : {35u, 36u, 60u}) {
    Fixture f(false);
    const std::string name(length, 'N');
    f.page.BuildPageHeading(name, kDemoTime);
    EXPECT_EQ(f.page.PageHeading().size(), 32 + length);
    f.page.StartPage();
    EXPECT_EQ(f.target.bytes, HeadingLines(f.page.PageHeading(), 1)) << length;
    EXPECT_EQ(f.page.PageLineCount(), 3);
  }
}

// A byte below 32 in the name moves no column, so "PAGE" stays in its column.
TEST(PageLayoutTest, ControlByteInTheNameTakesNoColumn) {
  Fixture f(false);
  // The literal is split because a hex escape takes in every hex digit after it: unsplit, \x01B
  // would be the single byte 0x1B.
  f.page.BuildPageHeading(
      "A\x01"
      "B.BAS",
      kDemoTime);
  f.page.StartPage();
  const std::string& heading = f.page.PageHeading();
  // Padded to 68 bytes and not 67, since one of the heading's bytes fills no column.
  EXPECT_EQ(f.target.bytes,
            heading + std::string(68 - heading.size(), ' ') + "PAGE 1 " + kEnd + kEnd + kEnd);
}

TEST(PageLayoutTest, PageNumberPastSixteenBitsIsPrintedTrue) {
  Fixture f(false);
  // 32767 is the largest signed 16-bit number, so the next page shows whether the count goes on to
  // 32768 without wrapping.
  Reach(f, 32767, 3);
  f.page.StartPage();
  EXPECT_NE(f.target.bytes.find("PAGE 32768 \r\n"), std::string::npos);
}

TEST(PageLayoutTest, LinesArePrintedInPiecesAndChunks) {
  struct Case {
    std::string line;
    std::vector<std::string> printed;
  };
  const std::string a80(80, 'a'), b40(40, 'b');
  // Text before a line feed is printed whole, even at 119 characters; only what follows the last
  // line feed is cut into chunks of 80. That rest is printed even when empty, so "AB\n" gives two
  // lines. A lone CR breaks nothing.
  const Case cases[] = {
      {"", {""}},
      {a80, {a80}},
      {a80 + "x", {a80, "x"}},
      {a80 + a80 + a80 + std::string(15, 'y'), {a80, a80, a80, std::string(15, 'y')}},
      {"AB\n", {"AB", ""}},
      {"A\n\nB", {"A", "", "B"}},
      {std::string(119, 'p') + "\n" + a80, {std::string(119, 'p'), a80}},
      {std::string(119, 'p') + "\n" + a80 + b40, {std::string(119, 'p'), a80, b40}},
      {"10 A\rB", {"10 A\rB"}},
  };
  for (const Case& c : cases) {
    Fixture f;
    // Starting at 10 leaves room on the page for every case, so no heading mixes into the expected
    // bytes.
    Reach(f, 1, 10);
    f.page.ListSourceLine(c.line);
    std::string expected;
    for (const std::string& text : c.printed) expected += text + kEnd;
    EXPECT_EQ(f.target.bytes, expected) << c.line;
    EXPECT_EQ(f.page.PageLineCount(), 10 + static_cast<int>(c.printed.size())) << c.line;
  }
}

TEST(PageLayoutTest, NewPageWhenTheCountPassesSixty) {
  // The limit is tested before the line is printed, and a page starts only when the count is above
  // 60. At 60 the line still goes on the old page, as its 61st.
  for (int count : {60, 61}) {
    Fixture f;
    Reach(f, 1, count);
    f.page.ListSourceLine("10 X");
    const std::string page_two = "\x0c" + HeadingLines(f.page.PageHeading(), 2);
    EXPECT_EQ(f.target.bytes, (count == 61 ? page_two : "") + "10 X\r\n") << count;
  }
}

TEST(PageLayoutTest, BrokenLineStaysWholeOnItsPage) {
  Fixture f;
  Reach(f, 1, 60);
  f.page.ListSourceLine("1\n2\n3\n4\n5");
  EXPECT_EQ(f.target.bytes, "1\r\n2\r\n3\r\n4\r\n5\r\n");
  // The page test runs once for a source line, not for each piece, so five pieces take the count
  // from 60 to 65. The next source line then opens page 2 and is its fourth line.
  EXPECT_EQ(f.page.PageLineCount(), 65);
  f.page.ListSourceLine("6");
  EXPECT_EQ(f.page.PageNumber(), 2);
  EXPECT_EQ(f.page.PageLineCount(), 4);
}

TEST(PageLayoutTest, PageEjectMarkStartsAPage) {
  struct Case {
    const char* line;
    bool ejects;
  };
  // The mark counts only at the very end of the line and in capitals; a blank after it or inside
  // it undoes it.
  const Case cases[] = {{"10 REM 'PG", true},   {"'PG", true},      {"10 REM 'pg", false},
                        {"10 REM ' PG", false}, {"10 'PG ", false}, {"PG", false}};
  for (const Case& c : cases) {
    Fixture f;
    f.page.StartPage();
    const std::size_t before = f.target.bytes.size();
    f.page.ListSourceLine(c.line);
    const std::string new_page = "\x0c" + HeadingLines(f.page.PageHeading(), 2);
    // The new page comes before the marked line, which is the first one listed on it.
    EXPECT_EQ(f.target.bytes.substr(before), (c.ejects ? new_page : "") + c.line + kEnd) << c.line;
    EXPECT_EQ(f.page.PageNumber(), c.ejects ? 2 : 1) << c.line;
  }
}

TEST(PageLayoutTest, TwoEjectMarksInARowGiveTwoPages) {
  Fixture f;
  f.page.StartPage();
  f.page.ListSourceLine("10 'PG");
  f.page.ListSourceLine("20 'PG");
  const std::string& heading = f.page.PageHeading();
  // Page 1 keeps only its heading, as the first marked line already moves on to page 2.
  EXPECT_EQ(f.target.bytes, "\x0c" + HeadingLines(heading, 1) + "\x0c" + HeadingLines(heading, 2) +
                                "10 'PG\r\n\x0c" + HeadingLines(heading, 3) + "20 'PG\r\n");
}

// A listing laid out in a disk file's room gives the bytes it gives line by
// line: every length of the copy's steps, pieces and chunks, pages, the
// buffer filled several times over (a line at its end goes by WriteLine),
// the host text form (which has no room), and lines still in the room when
// the layout goes, as when a stop ends the listing.
TEST(PageLayoutTest, ListingInADiskFilesRoomKeepsItsBytes) {
  std::vector<std::string> lines;
  for (std::size_t length = 0; length <= 100; ++length) {
    std::string line;
    // The letters shift with both position and length, so a piece copied from or to the wrong
    // place changes the bytes.
    for (std::size_t i = 0; i < length; ++i) line += static_cast<char>('A' + (i + length) % 26);
    lines.push_back(line);
  }
  lines.push_back("AB\nCD");
  lines.push_back("10 PRINT 'PG");
  for (FileForm form : {FileForm::kDos, FileForm::kText}) {
    SCOPED_TRACE(form == FileForm::kDos ? "dos" : "text");
    Fixture plain;
    auto file = std::make_unique<FakeOutputFile>();
    // Taken before the file is moved into the target, so that the written bytes can still be read
    // after Close.
    const std::shared_ptr<const FakeOutputFile::Record> record = file->Contents();
    DiskTarget disk(std::move(file), form);
    {
      // The inner block ends this layout before disk.Close(), since its destructor hands back the
      // lines still lying in the target's room.
      PageLayout page(disk, true);
      page.BuildPageHeading("DEMO.BAS", kDemoTime);
      plain.page.StartPage();
      page.StartPage();
      for (int round = 0; round < 40; ++round) {
        for (const std::string& line : lines) {
          plain.page.ListSourceLine(line);
          page.ListSourceLine(line);
        }
      }
    }
    disk.Close();
    // Makes sure the listing is long enough to fill the buffer more than three times, or the lines
    // at a buffer's end would go untested.
    ASSERT_GT(plain.target.bytes.size(), 3 * DiskTarget::kBufferSize);
    const std::string dos = plain.target.bytes + '\x1a';
    std::string expected = form == FileForm::kDos ? dos : DosAsHostText(dos);
    // The DOS form is filled with zero bytes to a multiple of 128: 300 bytes become 384, while 256
    // stay 256.
    if (form == FileForm::kDos) expected.resize((expected.size() + 127) / 128 * 128, '\0');
    EXPECT_EQ(record->bytes, expected);
  }
}

}  // namespace
}  // namespace brambler
