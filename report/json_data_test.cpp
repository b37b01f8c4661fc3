/*
 * Checks the JSON cross reference against the text report made from the same bytes. ReportOf
 * prints the text table and reads it back, JsonOf writes and parses the JSON, and ExpectSameTable
 * compares the rows, their order and the totals line. Two tests run that comparison, over a
 * hand-made program and over a folder of programs. The others check what it leaves out: the kinds,
 * the escaping of file names and the problems.
 */
#include "report/json_data.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "report/page_layout.h"
#include "report/symbol_report.h"
#include "testing/dos_text.h"
#include "testing/outside_parts.h"
#include "testing/read_program_fixture.h"
#include "testing/recording_target.h"
#include "testing/string_sink.h"

namespace brambler {
namespace {

struct Row {
  std::string text;
  std::vector<unsigned> refs;
  bool operator==(const Row&) const = default;
};
struct TextTable {
  std::vector<Row> rows;
  std::string totals;
};

// The table as the text report prints it, read back from its lines: a symbol
// in the first fifteen columns, or none on the lines that go on with its
// references.
TextTable ReportOf(const std::string& bytes) {
  static const KeywordTable keywords;
  FakeInputFile file(bytes);
  SourceReader reader(file);
  SymbolStore store;
  LineScanner scanner(keywords, store, nullptr);
  while (!reader.EndOfInput()) scanner.ScanLine(reader.ReadSourceLine());
  RecordingTarget target;
  PageLayout layout(target, 1);
  layout.BuildPageHeading("P.BAS", ClockReading{});
  PrintSymbolReport(store, scanner.LineTotal(), scanner.ByteTotal(), layout);
  TextTable table;
  std::istringstream lines(target.bytes);
  std::string line;
  const auto trimmed = [](const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? ""
                                      : text.substr(first, text.find_last_not_of(' ') - first + 1);
  };
  while (std::getline(lines, line)) {
    // Lines end in CR LF and getline takes off only the LF; with its CR left on, an empty line
    // would pass for a table row.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // A page heading starts with an apostrophe, behind a form feed where one was printed.
    if (line.empty() || line.starts_with("\f") || line.starts_with("'") ||
        line.starts_with("SYMBOL") || line.starts_with("=")) {
      continue;
    }
    if (line.starts_with("LINES:")) {
      table.totals = line;
      continue;
    }
    const std::string head = trimmed(line.substr(0, 15));
    // A character in the sixteenth column means that the symbol ran over its fifteen, as the 18 of
    // VERYLONGNAMEINDEED do. Its references come on the lines after it, whose blank head adds them
    // to this row.
    if (line.size() > 15 && line[15] != ' ') {
      table.rows.push_back({trimmed(line), {}});  // too long for references beside it
      continue;
    }
    // A blank head opens no row, so the numbers below go to the row before. The first table line
    // must therefore hold a symbol, or back() would have no row to give.
    if (!head.empty()) table.rows.push_back({head, {}});
    std::istringstream refs(line.size() > 15 ? line.substr(15) : "");
    unsigned ref;
    while (refs >> ref) table.rows.back().refs.push_back(ref);
  }
  return table;
}

nlohmann::json JsonOf(const std::string& bytes, const std::string& name = "P.BAS") {
  StringSink sink;
  JsonData json(sink);
  json.Begin();
  json.AddFile(ReadProgramBytes(bytes, name));
  json.End();
  // Malformed text makes parse throw, so every test that comes through here checks the syntax too.
  return nlohmann::json::parse(sink.text);
}

void ExpectSameTable(const std::string& bytes, const std::string& what) {
  const TextTable report = ReportOf(bytes);
  const nlohmann::json file = JsonOf(bytes).at("files").at(0);
  std::vector<Row> rows;
  for (const nlohmann::json& entry : file.at("entries")) {
    rows.push_back(
        {entry.at("text").get<std::string>(), entry.at("refs").get<std::vector<unsigned>>()});
  }
  EXPECT_EQ(rows, report.rows) << what;
  std::ostringstream totals;
  // The totals are compared as one string, so the runs of blanks and the single one at the end
  // must match the report's exactly.
  totals << "LINES:  " << file.at("lines").get<long>()
         << "     BYTES:  " << file.at("bytes").get<long>()
         << "      SYMBOLS:  " << file.at("symbols").get<long>()
         << "     REFERENCES:  " << file.at("references").get<long>() << " ";
  EXPECT_EQ(totals.str(), report.totals) << what;
}

const std::vector<std::string> kTricky = {
    "10 X=&HFFFF:HFFFF=1:GOTO 100ELSE200",
    "20 DEF FNA(X)=X:VERYLONGNAMEINDEED=FNA(1)",
    "30 FOR I=1 TO 9:GOSUB 40:NEXT I",
    "40 A$(I)=\"\":ERASE A$:RETURN",
    "40000 GOTO 30",
    "1.5 GOTO 10,20,30,40",
    "50 ON ERROR GOTO 0",
    "60 I=I+1:I=I+2",
    "70 I=1",
    "80 I=2",
    "90 I=3",
    "100 I=4",
    "110 I=5",
    "120 I=6",
};

TEST(JsonDataTest, EntriesAndTotalsAreTheTextReports) {
  ExpectSameTable(DosLines(kTricky), "tricky symbols");
  ExpectSameTable("", "an empty file");
}

TEST(JsonDataTest, EveryCorpusProgramGivesTheTextReportsTable) {
  const std::filesystem::path corpus = SharedCorpus();
  if (corpus.empty()) {
    // On CI a missing folder is a failure, so that the comparison can't drop out there unnoticed;
    // elsewhere the test is skipped.
    if (OnCi()) FAIL() << "no corpus folder (BRAMBLER_SHARED)";
    GTEST_SKIP() << "no corpus folder (BRAMBLER_SHARED)";
  }
  for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".BAS") continue;
    // Binary mode keeps CR LF and control bytes as they are on every host.
    std::ifstream in(entry.path(), std::ios::binary);
    ExpectSameTable(std::string(std::istreambuf_iterator<char>(in), {}), entry.path().string());
  }
}

TEST(JsonDataTest, KindsSayWhatEachSymbolIs) {
  const nlohmann::json entries = JsonOf(DosLines(kTricky)).at("files").at(0).at("entries");
  std::vector<std::pair<std::string, std::string>> kinds;
  for (const nlohmann::json& entry : entries) {
    kinds.emplace_back(entry.at("text").get<std::string>(), entry.at("kind").get<std::string>());
  }
  using testing::Contains;
  using testing::Pair;
  EXPECT_THAT(kinds, Contains(Pair("HFFFF", "constant")));
  EXPECT_THAT(kinds, Contains(Pair("HFFFF", "name")));
  // Comes from GOTO 100ELSE200, where no blank parts the number from the keyword.
  EXPECT_THAT(kinds, Contains(Pair("SE200", "line")));
  EXPECT_THAT(kinds, Contains(Pair("40", "line")));
  EXPECT_THAT(kinds, Contains(Pair("0", "line")));
  EXPECT_THAT(kinds, Contains(Pair("FNA(", "name")));
  EXPECT_THAT(kinds, Contains(Pair("A$(", "name")));
  // Of two symbols with one text, the constant comes first, as in the report.
  const auto constant = std::find(kinds.begin(), kinds.end(),
                                  std::pair<std::string, std::string>("HFFFF", "constant"));
  const auto name =
      std::find(kinds.begin(), kinds.end(), std::pair<std::string, std::string>("HFFFF", "name"));
  // A missing constant would be end() and fail here. A missing name would pass, but the Contains
  // check for it above fails then.
  EXPECT_LT(constant, name);
}

TEST(JsonDataTest, IsValidForAnyNameAndCarriesTheProblems) {
  // Holds a valid UTF-8 letter, a byte that is never valid in UTF-8, and a control byte, a quote
  // and a backslash, which JSON must escape. Only the invalid byte comes back changed, as U+00A0.
  const std::string name = "caf\xc3\xa9 \xff\x01\"\\.BAS";
  const nlohmann::json file = JsonOf(DosLines({"10 GOTO 99", "10 END"}), name).at("files").at(0);
  EXPECT_EQ(file.at("name").get<std::string>(), "caf\xc3\xa9 \xc2\xa0\x01\"\\.BAS");
  const nlohmann::json problems = file.at("problems");
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_EQ(problems[0].at("line"), 1);
  // Columns count from 1: in "10 GOTO 99" the target 99 starts at the ninth character.
  EXPECT_EQ(problems[0].at("column"), 9);
  EXPECT_EQ(problems[0].at("message"), "no line 99");
  EXPECT_EQ(problems[1].at("message"), "duplicate line number 10 (also at line 1)");
}

}  // namespace
}  // namespace brambler
