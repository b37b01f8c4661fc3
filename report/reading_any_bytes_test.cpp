/*
 * Turns 400 pseudo-random programs into readings and hands each reading to the JSON, HTML and tags
 * writers in turn, each filling a string sink of its own. No expected output is stored: the checks
 * are properties that must hold whatever bytes went in, such as valid JSON, unique ids and sorted
 * tag lines. A program refused with a RunError is passed over, so only completed readings reach
 * the writers.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <random>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "platform/run_error.h"
#include "report/html_page.h"
#include "report/json_data.h"
#include "report/tags_file.h"
#include "testing/read_program_fixture.h"
#include "testing/string_sink.h"

namespace brambler {
namespace {

// Programs of pieces that steer the scan and of bytes of every value.
std::string RandomProgram(std::mt19937& random) {
  // Built once for all rounds. The zero byte at the end needs the count constructor, since a
  // string made from the literal alone would stop at it and be empty.
  static const std::vector<std::string> pieces = {"10 ",
                                                  "20 ",
                                                  "100 ",
                                                  "65535 ",
                                                  "0 ",
                                                  "GOTO ",
                                                  "GOSUB ",
                                                  "THEN ",
                                                  "ELSE ",
                                                  "RESUME ",
                                                  "ON ERROR GOTO 0",
                                                  "DEF FN",
                                                  "A$",
                                                  "X",
                                                  "(",
                                                  ")",
                                                  ",",
                                                  ":",
                                                  " ",
                                                  "\"",
                                                  "'",
                                                  "&H",
                                                  "1F",
                                                  "REM ",
                                                  "DATA ",
                                                  "ERASE ",
                                                  "<script>",
                                                  "</pre>",
                                                  "&amp;",
                                                  "<!--",
                                                  "\r\n",
                                                  "\r",
                                                  "\n",
                                                  "\x1a",
                                                  std::string(1, '\0')};
  std::string program;
  const int length = std::uniform_int_distribution<int>(0, 120)(random);
  for (int i = 0; i < length; ++i) {
    if (std::uniform_int_distribution<int>(0, 3)(random) == 0) {
      // Drawn as int because the distribution is not defined for character types; the cast keeps
      // the eight bits.
      program += static_cast<char>(std::uniform_int_distribution<int>(0, 255)(random));
    } else {
      program += pieces[std::uniform_int_distribution<std::size_t>(0, pieces.size() - 1)(random)];
    }
  }
  return program;
}

// Whatever the bytes, the data parses and the page's links all find their
// elements; nothing of the program becomes markup.
TEST(ReadingAnyBytesTest, DataParsesAndPageLinksHold) {
  // The fixed seed repeats the same programs with the same library, so the round number in a
  // failure message is enough to find the program again.
  std::mt19937 random(14);
  const std::regex ids("id=\"([^\"]*)\"");
  const std::regex links("href=\"#([^\"]*)\"");
  for (int round = 0; round < 400; ++round) {
    const std::string program = RandomProgram(random);
    ProgramReading reading;
    try {
      // The byte 255 cannot occur in valid UTF-8, so the file's name tests the writers as well as
      // its contents.
      reading = ReadProgramBytes(program, "R\xff.BAS");
    } catch (const RunError&) {
      continue;  // a line number too large to file ends the run before any document
    }
    StringSink json;
    JsonData data(json);
    data.Begin();
    data.AddFile(reading);
    data.End();
    // The parser also refuses strings that are not valid UTF-8, so raw high bytes copied into the
    // output would fail here.
    EXPECT_TRUE(nlohmann::json::accept(json.text)) << round;

    StringSink html;
    HtmlPage page(html, {"R\xff.BAS"});
    page.Begin();
    page.AddFile(reading);
    page.End();
    std::set<std::string> known;
    // The ids are gathered before any link is looked up, since a link may stand ahead of its
    // element.
    for (auto it = std::sregex_iterator(html.text.begin(), html.text.end(), ids);
         it != std::sregex_iterator(); ++it) {
      EXPECT_TRUE(known.insert((*it)[1]).second) << "id twice: " << (*it)[1] << " in " << round;
    }
    for (auto it = std::sregex_iterator(html.text.begin(), html.text.end(), links);
         it != std::sregex_iterator(); ++it) {
      EXPECT_TRUE(known.contains((*it)[1])) << "no element " << (*it)[1] << " in " << round;
    }
    // Searched without the closing bracket, which catches forms with attributes or blanks too. The
    // page's own markup must do without these tags as well.
    EXPECT_EQ(html.text.find("<script"), std::string::npos) << round;
    EXPECT_EQ(html.text.find("</pre"), std::string::npos) << round;
    EXPECT_EQ(html.text.find("<!--"), std::string::npos) << round;
    EXPECT_EQ(html.text.find('\r'), std::string::npos) << round;

    StringSink tags;
    TagsFile file(tags);
    file.AddFile(reading, "R.BAS");
    file.End();
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < tags.text.size();) {
      const std::size_t end = tags.text.find('\n', at);
      // The line feed stays out of the compared text: with it, a line that is the start of another
      // would sort after it where the next byte is a tab.
      lines.push_back(tags.text.substr(at, end - at));
      at = end + 1;
    }
    // Strings compare by unsigned byte values, and equal neighbours pass.
    EXPECT_TRUE(std::is_sorted(lines.begin(), lines.end())) << round;
  }
}

}  // namespace
}  // namespace brambler
