#include "report/symbol_report.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "report/disk_target.h"
#include "testing/fake_output_file.h"
#include "testing/recording_target.h"

namespace brambler {
namespace {

constexpr char kEnd[] = "\r\n";

using Symbols = std::vector<std::pair<std::string, std::vector<std::int16_t>>>;

// The store as the report reads it, built from symbols already in store order.
class FakeTables : public SymbolTables {
 public:
  explicit FakeTables(const Symbols& symbols) : symbols_(symbols) {}
  void VisitSymbols(const SymbolVisit& visit) const override {
    for (const auto& [text, lines] : symbols_) visit(text, lines);
  }
  std::int64_t SymbolCount() const override { return static_cast<std::int64_t>(symbols_.size()); }
  std::int64_t ReferenceCount() const override {
    std::int64_t count = 0;
    for (const auto& [text, lines] : symbols_) count += static_cast<std::int64_t>(lines.size());
    return count;
  }

 private:
  const Symbols& symbols_;
};

// The same store, with a stop signal raised as the symbol numbered stop_at
// (from 0) is visited.
class StoppingTables : public FakeTables {
 public:
  StoppingTables(const Symbols& symbols, std::size_t stop_at)
      : FakeTables(symbols), symbols_(symbols), stop_at_(stop_at) {}
  void VisitSymbols(const SymbolVisit& visit) const override {
    for (std::size_t at = 0; at < symbols_.size(); ++at) {
      if (at == stop_at_) std::raise(SIGTERM);
      visit(symbols_[at].first, symbols_[at].second);
    }
  }

 private:
  const Symbols& symbols_;
  std::size_t stop_at_;
};

const std::string kColumnHeading = "SYMBOL             REFERENCE LINE\r\n";
const std::string kRule = std::string(79, '=') + kEnd;

std::string PageHeadings(int page) {
  return "'DEMO.BAS'       03-15-1983     14:05:09" + std::string(27, ' ') + "PAGE " +
         std::to_string(page) + " \r\n\r\n\r\n" + kColumnHeading;
}

std::string Totals(const char* counts) { return kRule + "LINES: " + counts + kEnd; }

// One reference line per symbol, "S01" and on, each referenced in line 7.
Symbols SingleLineSymbols(int count) {
  Symbols symbols;
  for (int i = 1; i <= count; ++i) {
    symbols.push_back({(i < 10 ? "S0" : "S") + std::to_string(i), {7}});
  }
  return symbols;
}

std::string SingleLines(int from, int to) {
  std::string lines;
  for (int i = from; i <= to; ++i) {
    lines += (i < 10 ? "S0" : "S") + std::to_string(i) + std::string(12, ' ') + "        7\r\n";
  }
  return lines;
}

std::string Report(const Symbols& symbols, bool lists = false, float line_total = 0,
                   float byte_total = 0) {
  RecordingTarget target;
  PageLayout page(target, lists);
  page.BuildPageHeading("DEMO.BAS", ClockReading{1983, 3, 15, 14, 5, 9, 0});
  // Three pages of listing before: the report numbers its own from 1.
  for (int i = 0; i < 3; ++i) page.StartPage();
  target.bytes.clear();
  PrintSymbolReport(FakeTables(symbols), line_total, byte_total, page);
  return target.bytes;
}

TEST(SymbolReportTest, NoSymbolsGiveRuleAndTotalsOnly) {
  const std::string totals = Totals(" 0     BYTES:  0      SYMBOLS:  0     REFERENCES:  0 ");
  EXPECT_EQ(Report({}, false), totals);
  EXPECT_EQ(Report({}, true), totals);
}

TEST(SymbolReportTest, TotalsLine) {
  Symbols symbols;
  for (int i = 0; i < 45; ++i) {
    symbols.push_back({"N" + std::to_string(i), std::vector<std::int16_t>(i < 25 ? 6 : 4, 1)});
  }
  const std::string report = Report(symbols, false, 120, 3456);
  EXPECT_TRUE(report.ends_with(
      kRule + "LINES:  120     BYTES:  3456      SYMBOLS:  45     REFERENCES:  230 \r\n"));
}

TEST(SymbolReportTest, SymbolsAndReferenceColumns) {
  const std::string report = Report({{"  100", {20, 30}},
                                     {"A", {-25536, -1, 0}},
                                     {"ABCDEFGHIJKLMNO", {10}},
                                     {"ABCDEFGHIJKLMNOP", {10}},
                                     {"S7", {1, 2, 3, 4, 5, 6, 7}},
                                     {"S8", {1, 2, 3, 4, 5, 6, 7, 80}},
                                     {"W", {100, 9999, 10000}}});
  // Every reference ends at column 15 + 9 k.
  const char* const lines[] = {
      "  100                 20       30",
      "A                  40000    65535        0",
      "ABCDEFGHIJKLMNO       10",
      "ABCDEFGHIJKLMNOP",
      "                      10",
      "S7                     1        2        3        4        5        6        7",
      "S8                     1        2        3        4        5        6        7",
      "                      80",
      "W                    100     9999    10000",
  };
  std::string expected = PageHeadings(1);
  for (const char* line : lines) expected += std::string(line) + kEnd;
  EXPECT_EQ(report, expected + Totals(" 0     BYTES:  0      SYMBOLS:  7     REFERENCES:  25 "));
}

// A symbol of each length that fits before the reference column, with its
// row's blanks after it and none of its bytes lost.
TEST(SymbolReportTest, SymbolOfEveryLengthBeforeTheColumnKeepsItsRow) {
  const std::string letters = "ABCDEFGHIJKLMNO";
  Symbols symbols;
  std::string expected = PageHeadings(1);
  for (std::size_t length = 1; length <= letters.size(); ++length) {
    symbols.push_back({letters.substr(0, length), {10}});
    expected += letters.substr(0, length) + std::string(15 - length, ' ') + "       10" + kEnd;
  }
  EXPECT_EQ(Report(symbols),
            expected + Totals(" 0     BYTES:  0      SYMBOLS:  15     REFERENCES:  15 "));
}

// The pictures of a report's rows of symbols named X, in order.
std::string PicturesOf(const std::string& report) {
  std::string pictures;
  for (std::size_t at = 0, end; (end = report.find(kEnd, at)) != std::string::npos; at = end + 2) {
    const std::string_view line = std::string_view(report).substr(at, end - at);
    if (line.size() > 15 && (line[0] == 'X' || line[0] == ' ') &&
        line.substr(1, 14) == std::string(14, ' ')) {
      pictures += line.substr(15);
    }
  }
  return pictures;
}

// Every line number's picture, from 0 on.
std::string EveryPicture() {
  std::string pictures;
  for (int line = 0; line < 65536; ++line) {
    char picture[16];
    std::snprintf(picture, sizeof picture, "%9d", line);
    pictures += picture;
  }
  return pictures;
}

// Each picture is four blanks and the line number right-aligned in five
// places, whatever its digits, in full rows and in rows short of full (one
// symbol of every number, and symbols of six each); the page headings
// between the rows are skipped.
TEST(SymbolReportTest, EveryLineNumberIsPicturedInNineColumns) {
  for (const int per_symbol : {65536, 6}) {
    Symbols symbols;
    for (int line = 0; line < 65536; ++line) {
      if (line % per_symbol == 0) symbols.push_back({"X", {}});
      symbols.back().second.push_back(static_cast<std::int16_t>(line));
    }
    EXPECT_EQ(PicturesOf(Report(symbols)), EveryPicture()) << per_symbol;
  }
}

// Lines of every count of references, each picture where its count puts it.
TEST(SymbolReportTest, EveryCountOfReferencesFillsItsLines) {
  for (int count = 1; count <= 15; ++count) {
    Symbols symbols = {{"N", {}}};
    std::string expected = PageHeadings(1) + "N" + std::string(14, ' ');
    for (int line = 1; line <= count; ++line) {
      symbols[0].second.push_back(static_cast<std::int16_t>(100 * line + 1));
      char picture[16];
      std::snprintf(picture, sizeof picture, "%9d", 100 * line + 1);
      expected += picture;
      if (line % 7 == 0 && line < count) expected += kEnd + std::string(15, ' ');
    }
    expected += kEnd;
    EXPECT_EQ(Report(symbols),
              expected + Totals((" 0     BYTES:  0      SYMBOLS:  1     REFERENCES:  " +
                                 std::to_string(count) + " ")
                                    .c_str()))
        << count;
  }
}

TEST(SymbolReportTest, SymbolOpensAPageAboveFiftySix) {
  // Heading and column heading count 4, so 53 symbol lines fill a page.
  const std::string report = Report(SingleLineSymbols(54));
  EXPECT_EQ(report, PageHeadings(1) + SingleLines(1, 53) + "\x0c" + PageHeadings(2) +
                        SingleLines(54, 54) +
                        Totals(" 0     BYTES:  0      SYMBOLS:  54     REFERENCES:  54 "));
}

TEST(SymbolReportTest, PageBreakInsideReferences) {
  Symbols symbols = SingleLineSymbols(52);
  symbols.push_back({"LONG", std::vector<std::int16_t>(15, 9)});
  const std::string full_line = [] {
    std::string line;
    for (int i = 0; i < 7; ++i) line += "        9";
    return line + kEnd;
  }();
  EXPECT_EQ(Report(symbols), PageHeadings(1) + SingleLines(1, 52) + "LONG" + std::string(11, ' ') +
                                 full_line + "\x0c" + PageHeadings(2) + std::string(15, ' ') +
                                 full_line + std::string(15, ' ') + "        9\r\n" +
                                 Totals(" 0     BYTES:  0      SYMBOLS:  53     REFERENCES:  67 "));
}

TEST(SymbolReportTest, FullLastLineLeavesAPageOfHeadingsAndTotals) {
  Symbols symbols = SingleLineSymbols(52);
  symbols.push_back({"LAST", std::vector<std::int16_t>(7, 9)});
  const std::string report = Report(symbols);
  EXPECT_TRUE(report.ends_with("        9\r\n\x0c" + PageHeadings(2) +
                               Totals(" 0     BYTES:  0      SYMBOLS:  53     REFERENCES:  59 ")));
}

TEST(SymbolReportTest, ReportAfterAListingStartsAtPageOne) {
  const std::string report = Report({{"A", {10}}}, true);
  EXPECT_TRUE(report.starts_with("\x0c" + PageHeadings(1) + "A")) << report;
}

// Far beyond 399 symbols, 2001 references and the 16-bit counts.
TEST(SymbolReportTest, LargeStoreIsReportedWhole) {
  Symbols symbols;
  for (int i = 0; i < 40000; ++i) symbols.push_back({"V" + std::to_string(i), {1, 2}});
  const std::string report = Report(symbols, false, 100000, 4000000);
  std::size_t symbol_lines = 0;
  for (std::size_t at = report.find("\nV"); at != std::string::npos;
       at = report.find("\nV", at + 1)) {
    ++symbol_lines;
  }
  EXPECT_EQ(symbol_lines + report.starts_with('V'), 40000u);
  EXPECT_TRUE(report.ends_with(
      "LINES:  100000     BYTES:  4000000      SYMBOLS:  40000     REFERENCES:  80000 \r\n"));
}

// The report of 1 line and 2 bytes printed to a disk file, as its bytes,
// after the line lead where one is given.
std::string ReportInDiskFile(const Symbols& symbols, std::string_view lead = {}) {
  auto file = std::make_unique<FakeOutputFile>();
  const std::shared_ptr<const FakeOutputFile::Record> record = file->Contents();
  DiskTarget disk(std::move(file));
  if (!lead.empty()) disk.WriteLine(lead);
  PageLayout page(disk, false);
  page.BuildPageHeading("DEMO.BAS", ClockReading{1983, 3, 15, 14, 5, 9, 0});
  PrintSymbolReport(FakeTables(symbols), 1, 2, page);
  disk.Close();
  return record->bytes;
}

// A text as a disk file holds it when closed: its end mark, then zeros to
// the end of the record of 128 bytes.
std::string AsDiskFile(std::string text) {
  text += '\x1a';
  text.resize((text.size() + 127) / 128 * 128, '\0');
  return text;
}

// On a disk file the rows are laid out in its buffer, kept from row to row
// and symbol to symbol: the bytes are those of any other target, across page
// starts, the buffer's ends, symbols longer than the reference column and
// symbols without references, which leave the column elsewhere.
TEST(SymbolReportTest, RowsLaidOutInADiskFilesBufferKeepTheirBytes) {
  Symbols symbols;
  for (int i = 0; i < 6000; ++i) {
    std::string text = "V" + std::to_string(i);
    if (i % 7 == 3) text += std::string(15, 'L');
    std::vector<std::int16_t> lines(static_cast<std::size_t>(i % 23 == 5 ? 0 : 1 + i % 17));
    for (std::size_t at = 0; at < lines.size(); ++at) {
      lines[at] = static_cast<std::int16_t>(i * 10 + at);
    }
    symbols.push_back({text, lines});
  }
  const std::string expected = Report(symbols, false, 1, 2);
  ASSERT_GT(expected.size(), 4 * DiskTarget::kBufferSize);
  EXPECT_EQ(ReportInDiskFile(symbols), AsDiskFile(expected));
}

// Symbols whose rows run on across page starts and the buffer's ends, the
// rows after them laid out in the buffer again: every line number, in rows
// that follow one another and in rows of symbols of one row, and rows of
// every count up to a page and a half, each after a symbol that leaves the
// page or the buffer at another row.
TEST(SymbolReportTest, LongSymbolsInADiskFilesBufferKeepTheirBytes) {
  Symbols symbols = {{"EVERY", {}}};
  for (int line = 0; line < 65536; ++line) {
    symbols[0].second.push_back(static_cast<std::int16_t>(65535 - line));
  }
  for (int line = 0; line < 65536; line += 7) {
    std::vector<std::int16_t> row;
    for (int at = 0; at < 7; ++at) row.push_back(static_cast<std::int16_t>(line + at));
    symbols.push_back({"R" + std::to_string(line), row});
  }
  for (int rows = 1; rows <= 90; ++rows) {
    symbols.push_back({"S" + std::to_string(rows), std::vector<std::int16_t>(rows % 5, 7)});
    std::vector<std::int16_t> lines(static_cast<std::size_t>(7 * rows - rows % 3));
    for (std::size_t at = 0; at < lines.size(); ++at) {
      lines[at] = static_cast<std::int16_t>(rows * 1000 + 7 * at);
    }
    symbols.push_back({"L" + std::to_string(rows), lines});
  }
  const std::string expected = Report(symbols, false, 1, 2);
  ASSERT_GT(expected.size(), 4 * DiskTarget::kBufferSize);
  EXPECT_EQ(ReportInDiskFile(symbols), AsDiskFile(expected));
}

// A symbol's one full row laid out in a disk file's buffer on a page's last
// line, last or before another: the next page starts as on any other target.
TEST(SymbolReportTest, FullRowInADiskFilesBufferEndsItsPage) {
  for (const bool last : {true, false}) {
    Symbols symbols = SingleLineSymbols(52);
    symbols.push_back({"FULL", std::vector<std::int16_t>(7, 9)});
    if (!last) symbols.push_back({"NEXT", {10}});
    EXPECT_EQ(ReportInDiskFile(symbols), AsDiskFile(Report(symbols, false, 1, 2))) << last;
  }
}

// A page started at every place near the end of a disk file's buffer, so
// that its heading, its column heading or its first row is the first that
// the buffer's room does not hold: the bytes of any other target.
TEST(SymbolReportTest, PageStartedNearTheBuffersEndKeepsItsBytes) {
  const Symbols symbols = SingleLineSymbols(2);
  const std::string report = Report(symbols, false, 1, 2);
  for (std::size_t lead = DiskTarget::kBufferSize - 400; lead < DiskTarget::kBufferSize; ++lead) {
    const std::string lead_line(lead, 'X');
    EXPECT_EQ(ReportInDiskFile(symbols, lead_line), AsDiskFile(lead_line + kEnd + report)) << lead;
  }
}

// A stop signal must end a long report between symbols, not after it.
TEST(SymbolReportDeathTest, AStopSignalEndsTheReportBetweenSymbols) {
  EXPECT_EXIT(
      {
        StopSignals stops;
        RecordingTarget target;
        PageLayout page(target, false);
        const Symbols symbols = SingleLineSymbols(3);
        std::raise(SIGTERM);
        try {
          PrintSymbolReport(FakeTables(symbols), 0, 0, page, &stops);
        } catch (const StopRequest&) {
          std::_Exit(target.bytes.find("S01") == std::string::npos ? 0 : 1);
        }
        std::_Exit(2);
      },
      testing::ExitedWithCode(0), "");
}

// Rows laid out in a disk file's buffer before a stop are in the file: the
// room is handed back before the stop ends the report.
TEST(SymbolReportDeathTest, RowsBeforeAStopReachTheDiskFile) {
  EXPECT_EXIT(
      {
        StopSignals stops;
        auto file = std::make_unique<FakeOutputFile>();
        const std::shared_ptr<const FakeOutputFile::Record> record = file->Contents();
        DiskTarget disk(std::move(file));
        PageLayout page(disk, false);
        page.BuildPageHeading("DEMO.BAS", ClockReading{1983, 3, 15, 14, 5, 9, 0});
        const Symbols symbols = SingleLineSymbols(3);
        // The stop comes while the second symbol is visited.
        const StoppingTables tables(symbols, 1);
        try {
          PrintSymbolReport(tables, 0, 0, page, &stops);
        } catch (const StopRequest&) {
          disk.Close();
          const std::string expected = PageHeadings(1) + SingleLines(1, 1) + '\x1a';
          std::_Exit(record->bytes.substr(0, expected.size()) == expected ? 0 : 1);
        }
        std::_Exit(2);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace brambler
