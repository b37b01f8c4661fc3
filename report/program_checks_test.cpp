/*
 * Reads small program texts and compares the complete printed list, so that place, order and
 * wording are checked together. CheckList reads each text twice, with different last arguments to
 * ReadProgramBytes, and expects one list from both, so the cases cover both kinds of map.
 */
#include "report/program_checks.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "report/check_list.h"
#include "testing/dos_text.h"
#include "testing/read_program_fixture.h"
#include "testing/string_sink.h"

namespace brambler {
namespace {

// The checks of a whole map, and of one kept for the checks alone, agree.
std::string CheckList(const std::string& bytes) {
  StringSink whole;
  WriteCheckList(ReadProgramBytes(bytes, "GAME.BAS"), whole);
  StringSink lean;
  WriteCheckList(ReadProgramBytes(bytes, "GAME.BAS", "", false), lean);
  EXPECT_EQ(lean.text, whole.text);
  return whole.text;
}

// In the repeat case the second 10 follows 20 but is told as a duplicate alone, and 12 is compared
// with the 15 just before it. A number with a blank in front counts as no line number.
TEST(ProgramChecksTest, ReportsEachProblemAtItsPlace) {
  // The 0 in RESUME 0 and ON ERROR GOTO 0 names no line and gives no problem, while the one in
  // ELSE 0 does.
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    std::string problems;
  } cases[] = {
      {"a sound program",
       {"10 ON ERROR GOTO 100", "20 ON X GOTO 10,20 : RESUME 0", "30 IF A THEN 10 ELSE 20",
        "100 ON ERROR GOTO 0: RESUME NEXT"},
       ""},
      {"references to missing lines, in lists too",
       {"10 GOTO 1230", "20 ON X GOSUB 10, 25,30", "30 IF A THEN 40 ELSE 0"},
       "GAME.BAS:1:9: no line 1230\n"
       "GAME.BAS:2:19: no line 25\n"
       "GAME.BAS:3:14: no line 40\n"
       "GAME.BAS:3:22: no line 0\n"},
      {"leading zeros name the same line", {"10 GOTO 0010", "20 GOTO 020"}, ""},
      {"numbers that repeat or go down",
       {"10 A=1", "20 B=2", "10 C=3", "15 D=4", "15 E=5", "12 F=6"},
       "GAME.BAS:3:1: duplicate line number 10 (also at line 1)\n"
       "GAME.BAS:5:1: duplicate line number 15 (also at line 4)\n"
       "GAME.BAS:6:1: line number 12 out of order (after 15)\n"},
      {"lines without a line number",
       {"10 A=1", "PRINT A", " 20 B=2", "", "30 END"},
       "GAME.BAS:2:1: no line number\n"
       "GAME.BAS:3:1: no line number\n"},
      {"no blank after the number",
       {"10PRINT", "20 END"},
       "GAME.BAS:1:1: no blank after the line number: read as line 0\n"},
      {"numbers the report cannot print as written",
       {"1.5 A=1", "70000 B=2"},
       "GAME.BAS:1:1: line number 1.5 is not a whole number from 0 to 65535\n"
       "GAME.BAS:2:1: line number 70000 is not a whole number from 0 to 65535\n"},
      {"a line too long for one line, told once however many pieces it makes",
       {"10 REM " + std::string(260, 'X'), "20 GOTO 10", "30 REM " + std::string(1000, 'Y')},
       "GAME.BAS:1:256: line longer than 255 bytes: the rest is read as a new line\n"
       "GAME.BAS:3:256: line longer than 255 bytes: the rest is read as a new line\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CheckList(DosLines(c.lines)), c.problems) << c.name;
  }
}

// Columns count bytes in the text line, wherever the reader's lines end.
TEST(ProgramChecksTest, PlacesFollowTheTextLines) {
  EXPECT_EQ(CheckList("10 A\n  GOTO 99\r\n20 GOTO 98\r30 GOTO 97\r\n\x1a"),
            "GAME.BAS:2:8: no line 99\n"
            "GAME.BAS:3:9: no line 98\n"
            "GAME.BAS:3:20: no line 97\n");
}

// CheckLine returns at the missing blank before it gathers the number, so the reference to 20
// fails as well.
TEST(ProgramChecksTest, ANumberedLineOnlyExistsWhereItsFieldSaysSo) {
  // BASIC would read 20 here; the tool reads line 0, so nothing is line 20.
  EXPECT_EQ(CheckList(DosLines({"10 GOTO 20", "20PRINT"})),
            "GAME.BAS:1:9: no line 20\n"
            "GAME.BAS:2:1: no blank after the line number: read as line 0\n");
}

}  // namespace
}  // namespace brambler
