/*
 * Runs small BASIC programs, written as raw bytes, through the reader and scanner and compares
 * what the map recorded with expected places, targets, keys and line indexes. Each test builds a
 * Pass, whose constructor does the whole run, and then only reads the finished map. One test also
 * walks the store filled by that same run, so the two can be compared symbol by symbol.
 */
#include "store/program_map.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store/symbol_store.h"
#include "testing/program_pass.h"

namespace brambler {
namespace {

// The bytes through the reader and the scanner, the store and the map
// hearing the same pass.
struct Pass {
  // The map is whole because the tests read plain names such as A, and ref_lines, which a map
  // built with false does not keep.
  explicit Pass(const std::string& bytes) : map(true) { PassProgramBytes(bytes, store, map); }
  const ProgramMap::Token& TokenAt(std::size_t i) const { return map.Tokens().at(i); }
  SymbolStore store;
  ProgramMap map;
};

std::vector<TextPlace> LinePlaces(const ProgramMap& map) {
  std::vector<TextPlace> places;
  for (const ProgramMap::Line& line : map.Lines()) places.push_back(line.place);
  return places;
}

TEST(ProgramMapTest, PlacesLinesAsEditorsCountThem) {
  // Longer than one line can be: the first 255 bytes form a line, and the rest starts at column 1
  // + 255 = 256 of the same text line.
  const std::string x300(300, 'X');
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<TextPlace> places;
  } cases[] = {
      {"CR LF", "10 A\r\n20 B\r\n\x1a", {{1, 1}, {2, 1}}},
      {"CR alone goes on in the text line", "10 A\r20 B\r\n\x1a", {{1, 1}, {1, 6}}},
      {"a line feed inside a line", "10 A\n20 B\r\n30 C\r\n\x1a", {{1, 1}, {3, 1}}},
      {"a cut line", x300 + "\r\n20 B\r\n\x1a", {{1, 1}, {1, 256}, {2, 1}}},
      {"filler after the last line", "10 A\r\n", {{1, 1}, {2, 1}}},
  };
  for (const Case& c : cases) {
    // The places are copied out, so nothing refers to the temporary Pass once this statement ends.
    EXPECT_EQ(LinePlaces(Pass(c.bytes).map), c.places) << c.name;
  }
}

TEST(ProgramMapTest, PlacesTokensAtTheirFirstByte) {
  const Pass pass("10 A=1\r\n20 PRINT B\n  GOTO 10\r\n\x1a");
  ASSERT_EQ(pass.map.Tokens().size(), 3u);
  EXPECT_EQ(pass.TokenAt(0).place, (TextPlace{1, 4}));
  EXPECT_EQ(pass.TokenAt(1).place, (TextPlace{2, 10}));
  // The 10 is at offset 18 and the line feed at offset 10, so the column is 18 - 10 = 8, one text
  // line below the start.
  EXPECT_EQ(pass.TokenAt(2).place, (TextPlace{3, 8}));
  EXPECT_EQ(pass.TokenAt(2).at, 18u);
  EXPECT_EQ(pass.TokenAt(2).line, 1u);
}

TEST(ProgramMapTest, TellsWhichLineAReferenceNames) {
  using Kind = ProgramMap::TokenKind;
  struct Case {
    const char* line;
    Kind kind;
    const char* target;
  } cases[] = {
      {"10 GOTO 100", Kind::kLineReference, "100"},
      {"10 GOSUB 0100", Kind::kLineReference, "100"},
      {"10 GOTO 0", Kind::kLineReference, "0"},
      {"10 ON ERROR GOTO 0", Kind::kLineReference, ""},
      {"10 ON ERROR  GOTO  00", Kind::kLineReference, ""},
      {"10 RESUME 0", Kind::kLineReference, ""},
      {"10 RESUME 20", Kind::kLineReference, "20"},
      {"10 GOTO 100ELSE200", Kind::kLineReference, ""},
      {"10 GOTO 1.5", Kind::kLineReference, ""},
      {"10 X=&H1F", Kind::kConstant, ""},
  };
  for (const Case& c : cases) {
    const Pass pass(std::string(c.line) + "\r\n\x1a");
    // back() on an empty vector is undefined, so a case without tokens has to stop here.
    ASSERT_FALSE(pass.map.Tokens().empty()) << c.line;
    const ProgramMap::Token& token = pass.map.Tokens().back();
    EXPECT_EQ(token.kind, c.kind) << c.line;
    EXPECT_EQ(token.target, c.target) << c.line;
  }
}

TEST(ProgramMapTest, KnowsTheFunctionsDefFnDefines) {
  // FNA(3) follows an equals sign and FNC follows ADEF, where a letter precedes DEF, so neither
  // counts as a definition.
  const Pass pass("10 DEF FNA(X)=X*2:DEF FNB$=\"B\"\r\n20 Y=FNA(3):ADEF FNC\r\n\x1a");
  std::vector<std::string> defined;
  for (const ProgramMap::Token& token : pass.map.Tokens()) {
    if (token.defines_function) defined.push_back(pass.map.Symbols()[token.symbol].key);
  }
  EXPECT_THAT(defined, testing::ElementsAre("FNA(", "FNB$"));
}

// The map records a symbol's lines where the store records its references.
TEST(ProgramMapTest, RecordsReferencesAsTheStoreDoes) {
  const Pass pass(
      "10 A=A+1:GOTO 10\r\n20 A=2\r\n10 A=3\r\n10 PRINT A\r\n1.4 A=1\r\n1.6 A=1\r\n\x1a");
  pass.store.VisitSymbols([&](std::string_view text, SymbolTables::RefLines ref_lines) {
    const std::int64_t found =
        pass.map.FindSymbol(text, text.front() >= 'A' && text.front() <= 'Z');
    // Leaves only the lambda when it fails, before -1 could be used as an index.
    ASSERT_GE(found, 0) << text;
    EXPECT_EQ(pass.map.Symbols()[found].ref_lines.size(), ref_lines.size()) << text;
  });
  const std::int64_t a = pass.map.FindSymbol("A", true);
  EXPECT_THAT(pass.map.Symbols()[a].ref_lines, testing::ElementsAre(0, 1, 2, 4, 5));
}

TEST(ProgramMapTest, SortsLinesByWhatStandsBeforeTheirFirstBlank) {
  using Field = ProgramMap::Field;
  const Pass pass("10 A\r\n\r\nREM X\r\n 20 B\r\n30PRINT\r\n40PRINT X\r\n\x1a");
  std::vector<Field> fields;
  for (const ProgramMap::Line& line : pass.map.Lines()) fields.push_back(line.field);
  EXPECT_THAT(fields, testing::ElementsAre(Field::kNumbered, Field::kEmptyLine, Field::kNoNumber,
                                           Field::kNoNumber, Field::kNoBlank, Field::kNumbered));
  EXPECT_EQ(pass.map.Lines()[5].number, 40);
}

}  // namespace
}  // namespace brambler
