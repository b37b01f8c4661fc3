/*
 * Renders small programs to a string and checks the page as text: that links and ids agree, that
 * references lead to the right line or are marked missing, and that program bytes cannot become
 * markup. The last test runs the same lines through PageLayout and compares its printed rows and
 * page breaks with those of the page, so a change to one side's paging or wrapping alone shows up
 * there.
 */
#include "report/html_page.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

#include "report/page_layout.h"
#include "testing/dos_text.h"
#include "testing/read_program_fixture.h"
#include "testing/recording_target.h"
#include "testing/string_sink.h"

namespace brambler {
namespace {

// Goes through Begin, AddFile and End in the order HtmlPage needs, naming the programs P0.BAS,
// P1.BAS and so on.
std::string PageOf(const std::vector<std::string>& programs) {
  std::vector<std::string> names;
  for (std::size_t i = 0; i < programs.size(); ++i)
    names.push_back("P" + std::to_string(i) + ".BAS");
  StringSink sink;
  HtmlPage page(sink, names);
  page.Begin();
  for (std::size_t i = 0; i < programs.size(); ++i)
    page.AddFile(ReadProgramBytes(programs[i], names[i]));
  page.End();
  return sink.text;
}

// The pattern must have a group, since its first group is what gets collected.
std::vector<std::string> All(const std::string& text, const std::string& pattern) {
  std::vector<std::string> found;
  // The iterator keeps a pointer to the regex, so it has to be a named object that outlives the
  // loop.
  const std::regex re(pattern);
  for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator();
       ++it) {
    found.push_back((*it)[1]);
  }
  return found;
}

const std::vector<std::string> kProgram = {
    "10 GOSUB 100:GOTO 1230", "20 A$=\"x\":X=&H1F:ON X GOTO 10,100",
    "100 PRINT A$:RETURN",    "100 PRINT X",
    "110 ON ERROR GOTO 0",
};

// The same program given twice would repeat each id if the file prefix were missing.
TEST(HtmlPageTest, EveryLinkFindsItsElementAndEveryIdIsOne) {
  for (const std::string& page :
       {PageOf({DosLines(kProgram)}), PageOf({DosLines(kProgram), DosLines(kProgram)})}) {
    const std::vector<std::string> ids = All(page, "id=\"([^\"]*)\"");
    const std::set<std::string> unique(ids.begin(), ids.end());
    EXPECT_EQ(unique.size(), ids.size());
    const std::vector<std::string> links = All(page, "href=\"#([^\"]*)\"");
    EXPECT_FALSE(links.empty());
    for (const std::string& link : links) EXPECT_TRUE(unique.contains(link)) << link;
  }
}

TEST(HtmlPageTest, LinksLineNumbersNamesAndMarksWhatIsMissing) {
  const std::string page = PageOf({DosLines(kProgram)});
  // The second line 100 is the one BASIC keeps; the first keeps its place's id.
  EXPECT_THAT(page, testing::HasSubstr("<div class=\"line\" id=\"R3\">"));
  EXPECT_THAT(page, testing::HasSubstr("<div class=\"line\" id=\"L100\">"));
  EXPECT_THAT(page, testing::HasSubstr("GOSUB <a class=\"ref\" href=\"#L100\">100</a>"));
  EXPECT_THAT(page,
              testing::HasSubstr("<span class=\"missing\" title=\"no line 1230\">1230</span>"));
  EXPECT_THAT(page, testing::HasSubstr("href=\"#L10\">10</a>"));
  // Names and constants go to their rows; the 0 of ON ERROR GOTO names no line.
  EXPECT_THAT(page, testing::HasSubstr("<a class=\"sym\" href=\"#S"));
  EXPECT_THAT(page, testing::HasSubstr("GOTO <a class=\"sym\""));
  // A table reference goes to the very line it comes from.
  EXPECT_THAT(page, testing::HasSubstr("<a href=\"#L20\">20</a> <a href=\"#R3\">100</a>"));
  EXPECT_THAT(page, testing::HasSubstr("<a href=\"#L20\">20</a> <a href=\"#L100\">100</a>"));
  // The text before 1230 in the first line is 18 characters long, hence column 19.
  EXPECT_THAT(page, testing::HasSubstr("1:19</a>: no line 1230"));
  // The 104 bytes are the texts of the five lines alone: 22 + 33 + 19 + 11 + 19. The blank before
  // the closing tag is the one printed behind the last number.
  EXPECT_THAT(
      page, testing::HasSubstr("LINES:  5     BYTES:  104      SYMBOLS:  7     REFERENCES:  10 <"));
}

TEST(HtmlPageTest, ProgramBytesAreOnlyText) {
  const std::string page = PageOf({DosLines({
      "10 REM <script>alert(1)</script>",
      "20 PRINT \"<img src=x onerror=alert(2)>\"",
      "30 REM </pre></div></section>'\"&amp;",
      std::string("40 REM \x01\x1b[2J\x7f\x80\xe9\xff\t", 17),
  })});
  EXPECT_EQ(page.find("<script"), std::string::npos);
  EXPECT_EQ(page.find("<img"), std::string::npos);
  EXPECT_THAT(page, testing::HasSubstr("&lt;script&gt;alert(1)&lt;/script&gt;"));
  // An ampersand already in the program is escaped too, so the reader sees the entity as it was
  // typed.
  EXPECT_THAT(page,
              testing::HasSubstr("&lt;/pre&gt;&lt;/div&gt;&lt;/section&gt;&#39;&quot;&amp;amp;"));
  // Control and high bytes as their symbols: no escape byte reaches the page.
  EXPECT_EQ(page.find('\x1b'), std::string::npos);
  // In order these are bytes 01 and 1B, the plain [2J, then 7F, 80, E9, FF as a no-break space,
  // and the tab as a circle.
  EXPECT_THAT(page, testing::HasSubstr("40 REM \u263A\u2190[2J\u2302\u00C7\u0398\u00A0\u25CB"));
}

// The rows and pages are the listing's own: compared with what it prints.
TEST(HtmlPageTest, ListsAsTheListingPrints) {
  std::vector<std::string> lines;
  for (int i = 1; i <= 130; ++i)
    lines.push_back(std::to_string(i * 10) + " PRINT " + std::to_string(i));
  lines[5] = "60 REM " + std::string(200, 'X');
  lines[8] = "90 A\nB\n\nC";
  lines[20] = "210 REM NEW PAGE'PG";
  RecordingTarget target;
  PageLayout layout(target, true);
  layout.BuildPageHeading("P0.BAS", ClockReading{});
  layout.StartPage();
  for (const std::string& line : lines) layout.ListSourceLine(line);
  std::vector<std::string> printed;
  // Needs the printed text to end in CR LF, since each step moves on from the pair just found.
  for (std::size_t at = 0; at < target.bytes.size();) {
    const std::size_t end = target.bytes.find("\r\n", at);
    printed.push_back(target.bytes.substr(at, end - at));
    at = end + 2;
  }
  // Each row's text, its links and marks taken off and its references read.
  std::vector<std::string> shown;
  const std::string page = PageOf({DosLines(lines)});
  // A row ends at a closing span followed by another row or the end of the line's div, so the
  // closing tag of a missing mark inside the row does not cut it short.
  const std::regex row(
      "<span class=\"page-heading\">|<span class=\"row\">(.*?)</span>(?=<span "
      "class=\"row\">|</div>)");
  for (auto it = std::sregex_iterator(page.begin(), page.end(), row); it != std::sregex_iterator();
       ++it) {
    // The heading alternative has no group, so an unmatched group means a page break.
    if (!(*it)[1].matched) {
      shown.push_back("PAGE");
      continue;
    }
    // Tags go before entities are read back, or a decoded less-than sign could be taken for the
    // start of a tag.
    std::string text = std::regex_replace((*it)[1].str(), std::regex("<[^>]*>"), "");
    // The ampersand comes last, so an escaped entity in the program is read back once and not
    // twice.
    for (const auto& [entity, byte] : std::vector<std::pair<std::string, std::string>>{
             {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&#39;", "'"}, {"&amp;", "&"}}) {
      text = std::regex_replace(text, std::regex(entity), byte);
    }
    shown.push_back(text);
  }
  std::vector<std::string> expected;
  for (const std::string& line : printed) {
    if (line.starts_with("\f")) {
      expected.push_back("PAGE");
    } else if (!line.starts_with("'") &&
               !(expected.size() >= 1 && expected.back() == "PAGE" && line.empty()) &&
               !(expected.size() >= 2 && expected[expected.size() - 2] == "PAGE" && line.empty() &&
                 expected.back().empty())) {
      expected.push_back(line);
    }
  }
  EXPECT_EQ(shown, expected);
}

}  // namespace
}  // namespace brambler
