#include "source/keyword_table.h"

#include <gtest/gtest.h>

#include <string>

namespace brambler {
namespace {

TEST(KeywordTableTest, EntriesRunFromAbsToXorThenTheSentinel) {
  const KeywordTable table;
  EXPECT_EQ(table.Entry(KeywordTable::kSentinel), "\\");
  EXPECT_EQ(table.Entry(1), "ABS");
  EXPECT_EQ(table.Entry(157), "XOR");
}

// The search takes the first match in a group, so no keyword may be the
// beginning of a later one, and the entries run in order of their first letter.
TEST(KeywordTableTest, GroupsAreOrderedForFirstMatch) {
  const KeywordTable table;
  for (int k = 1; k <= KeywordTable::kKeywordCount; ++k) {
    const std::string_view entry = table.Entry(k);
    ASSERT_GE(entry.size(), 2u);
    ASSERT_LE(entry.size(), 9u);
    if (k > 1) {
      EXPECT_LE(table.Entry(k - 1)[0], entry[0]) << entry;
    }
    for (int later = k + 1; later <= KeywordTable::kKeywordCount; ++later) {
      EXPECT_FALSE(table.Entry(later).starts_with(entry)) << entry << " " << table.Entry(later);
    }
  }
}

TEST(KeywordTableTest, FindKeyword) {
  const KeywordTable table;
  const struct {
    std::string line;
    int position;
    int entry;
  } cases[] = {
      {"ASC(X)", 1, 4},      {"AS 1", 1, 5},        {"COMMON A", 1, 21},    {"COM(1)", 1, 22},
      {"DEFINT A", 1, 33},   {"DEF FNA", 1, 37},    {"ERROR 5", 1, 48},     {"ERR ", 1, 49},
      {"INPUT$(1)", 1, 63},  {"INPUT A", 1, 64},    {"INP(1)", 1, 65},      {"LOCATE 1", 1, 77},
      {"LOC(1)", 1, 78},     {"CSNG(X)", 1, 25},    {"TOTAL=5", 1, 145},    {"COUNT", 1, 0},
      {"GO TO 100", 1, 0},   {"GO TO 100", 4, 145}, {"X=GOT", 3, 0},        {"10 GOTO", 4, 58},
      {"GOto", 1, 0},        {"JUMP", 1, 0},        {"QUIT", 1, 0},         {"YES", 1, 0},
      {"ZAP", 1, 0},         {"XOR", 1, 157},       {"SPC(3)", 1, 131},     {"T", 1, 0},
      {"RANDOMIZE", 1, 113}, {"RANDOMIZ", 1, 0},    {"RANDOMIZEX", 1, 113}, {"X RANDOMIZE", 3, 113},
      {"RANDOMIZA", 1, 0},   {"PRIN", 1, 0},        {"PRINT", 1, 110},      {"A=INPUT$", 3, 63},
      {"LET X=GOT", 7, 0},   {"LET X=GOTO", 7, 58}, {"LET X=GO", 7, 0},
  };
  for (const auto& c : cases) {
    const char letter = c.line[static_cast<std::size_t>(c.position - 1)];
    EXPECT_EQ(table.FindKeyword(c.line, c.position, letter), c.entry)
        << c.line << " at " << c.position;
  }
  EXPECT_EQ(table.FindKeyword("goto", 1, 'g'), KeywordTable::kNone);
}

// The scanner's search rules names out by their third byte first: every
// entry must still be found with its length, alone (its last byte at the
// line's end), at a line's end after others, and before more bytes.
TEST(KeywordTableTest, MatchLetterAtFindsEveryEntryWhereverItEnds) {
  const KeywordTable table;
  for (int k = 1; k <= KeywordTable::kKeywordCount; ++k) {
    const std::string entry(table.Entry(k));
    for (const std::string& line : {entry, "X=" + entry, entry + " 1", entry + "(1)"}) {
      const KeywordTable::Match match = table.MatchLetterAt(line, line.find(entry));
      EXPECT_EQ(match.entry, k) << line;
      EXPECT_EQ(match.length, entry.size()) << line;
    }
  }
  for (const std::string_view name : {"PAGE", "PRIN", "GO", "X=RE", "INDEX", "A"}) {
    const std::size_t at = name.find_last_of('=') + 1;
    const KeywordTable::Match match = table.MatchLetterAt(name, at);
    EXPECT_EQ(match.entry, KeywordTable::kNone) << name;
    EXPECT_EQ(match.effect, KeywordTable::Effect::kName) << name;
  }
  // A letter that ends the line stands in for the bytes after it.
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    const std::string line = std::string("X=") + letter;
    EXPECT_EQ(table.MatchLetterAt(line, 2).entry, KeywordTable::kNone) << line;
  }
}

// The keywords that change the scan are told by their effect, in the search
// that finds them; every other keyword is only skipped.
TEST(KeywordTableTest, MatchLetterAtTellsWhatTheKeywordDoes) {
  using Effect = KeywordTable::Effect;
  const KeywordTable table;
  const struct {
    std::string_view line;
    Effect effect;
  } cases[] = {
      {"GOTO 10", Effect::kReference},   {"GOSUB 10", Effect::kReference},
      {"THEN 10", Effect::kReference},   {"ELSE 10", Effect::kReference},
      {"RESUME 10", Effect::kReference}, {"ERASE A", Effect::kErase},
      {"DATA 1", Effect::kData},         {"REM X", Effect::kRem},
      {"RETURN", Effect::kSkip},         {"READ A", Effect::kSkip},
      {"DATE$", Effect::kSkip},          {"ERROR 5", Effect::kSkip},
      {"GOTOX", Effect::kReference},     {"GOT", Effect::kName},
      {"REMARK", Effect::kRem},          {"ERAS", Effect::kName},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(table.MatchLetterAt(c.line, 0).effect, c.effect) << c.line;
  }
}

// With room past the line's end, the bytes there may complete a keyword
// that the line cuts: what is found is what the line alone holds.
TEST(KeywordTableTest, MatchLetterAtWithRoomPastSeesOnlyTheLine) {
  const KeywordTable table;
  for (int k = 1; k <= KeywordTable::kKeywordCount; ++k) {
    const std::string entry(table.Entry(k));
    for (std::size_t cut = 1; cut < entry.size(); ++cut) {
      const std::string text = "X=" + entry + "       ";
      const std::string_view line = std::string_view(text).substr(0, 2 + cut);
      const std::string alone(line);
      const KeywordTable::Match match = table.MatchLetterAt<true>(line, 2);
      const KeywordTable::Match expected = table.MatchLetterAt(alone, 2);
      EXPECT_EQ(match.entry, expected.entry) << line;
      EXPECT_EQ(match.length, expected.length) << line;
    }
  }
}

}  // namespace
}  // namespace brambler
