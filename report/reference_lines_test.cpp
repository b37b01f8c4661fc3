/*
 * Checks the lines that Next hands out against a plain string-built model, with cases that cross
 * the borders of lines, symbols and chunks, and then checks that the object can be destroyed while
 * most of its lines are still unrendered.
 */
#include "report/reference_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brambler {
namespace {

// The lines as the report must print them, made the plain way.
std::vector<std::string> Expected(const std::vector<std::vector<std::int16_t>>& refs) {
  std::vector<std::string> lines;
  for (const auto& symbol : refs) {
    for (std::size_t at = 0; at < symbol.size(); at += kRefsPerLine) {
      std::string line = at == 0 ? "" : std::string(ReferenceLines::kIndent, ' ');
      for (std::size_t i = at; i < symbol.size() && i < at + kRefsPerLine; ++i) {
        const int value = symbol[i] < 0 ? symbol[i] + 65536 : symbol[i];
        const std::string digits = std::to_string(value);
        line += std::string(9 - digits.size(), ' ') + digits;
      }
      lines.push_back(line);
    }
  }
  return lines;
}

std::vector<std::string> Rendered(const std::vector<std::vector<std::int16_t>>& refs) {
  std::vector<SymbolTables::Symbol> symbols;
  std::size_t line_count = 0;
  for (const auto& symbol : refs) {
    symbols.push_back({"S", symbol});
    // Rounds up: 8 references give (8 + 6) / 7 = 2 lines, and none give 0. Next must not be called
    // more often than this.
    line_count += (symbol.size() + kRefsPerLine - 1) / kRefsPerLine;
  }
  ReferenceLines lines(symbols);
  std::vector<std::string> texts;
  // Each view is copied into a string at once, because the next call may invalidate it.
  for (std::size_t i = 0; i < line_count; ++i) texts.emplace_back(lines.Next());
  return texts;
}

TEST(ReferenceLinesTest, LinesFollowTheSymbolsInOrder) {
  std::vector<std::int16_t> many;
  // The cast wraps values past 32767, so negative numbers occur too. The 30000 references fill
  // 4286 lines, which takes three chunks of 2048.
  for (int i = 0; i < 30000; ++i) many.push_back(static_cast<std::int16_t>(i * 7 - 20000));
  std::vector<std::vector<std::int16_t>> spread;
  for (int i = 0; i < 5000; ++i) spread.push_back({static_cast<std::int16_t>(i), 9, 99, 999});
  const struct {
    const char* name;
    std::vector<std::vector<std::int16_t>> refs;
  } cases[] = {
      {"every width of number", {{0, 9, 10, 99, 100, 999, 1000}, {9999, 10000, 32767, -32768, -1}}},
      {"exactly seven, then eight", {{1, 2, 3, 4, 5, 6, 7}, {1, 2, 3, 4, 5, 6, 7, 8}}},
      {"a symbol without lines in between", {{5}, {}, {6}}},
      {"one symbol over many chunks", {many}},
      {"many symbols over many chunks", spread},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Rendered(c.refs), Expected(c.refs));
  }
}

TEST(ReferenceLinesTest, StoppingEarlyEndsTheSecondThread) {
  // These make 14286 lines, more than the three chunks hold together, so the second thread still
  // has work left when the destructor must stop it.
  std::vector<std::int16_t> many(100000, 42);
  const std::vector<SymbolTables::Symbol> symbols = {{"A", many}};
  ReferenceLines lines(symbols);
  EXPECT_EQ(lines.Next(), "       42       42       42       42       42       42       42");
}

}  // namespace
}  // namespace brambler
