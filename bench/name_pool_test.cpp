/*
 * Checks the keyword test that filters generated names, then a large pool built with it: the pool
 * has its full size, its numeric names are free of keywords, and string names are told apart by
 * their final $.
 */
#include "bench/name_pool.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace brambler {
namespace {

TEST(NamePoolTest, KeywordPrefixesAreRecognised) {
  struct Case {
    const char* text;
    bool begins;
  } const cases[] = {
      {"TOTAL", true},  {"TO", true},    {"FORM", true}, {"CHR$", true}, {"INTEREST", true},
      {"COUNT", false}, {"X", false},    {"GO", false},  {"FNA", false}, {"CH$", false},
      {"ZZ9", false},   {"JUMP", false}, {"XOR", true},  {"XO", false},
  };
  // Only a prefix matters: FORM begins with FOR, while GO alone matches nothing.
  for (const Case& c : cases) EXPECT_EQ(BeginsWithKeyword(c.text), c.begins) << c.text;
}

TEST(NamePoolTest, GivesThousandsOfDistinctNamesAndNoKeyword) {
  RandomSource random(3);
  const NamePool pool(random, 4000);
  EXPECT_EQ(pool.size(), 4000u);
  std::set<std::string> numeric, text;
  for (int i = 0; i < 200000; ++i) {
    numeric.insert(pool.Numeric(random));
    text.insert(pool.Text(random));
  }
  // Skewed draws rarely reach some names, so the sample need only show more than half of the 4000.
  EXPECT_GT(numeric.size() + text.size(), 2000u);
  for (const std::string& name : numeric) {
    EXPECT_FALSE(BeginsWithKeyword(name)) << name;
    EXPECT_NE(name.back(), '$') << name;
    EXPECT_TRUE(name[0] >= 'A' && name[0] <= 'Z') << name;
  }
  for (const std::string& name : text) EXPECT_EQ(name.back(), '$') << name;
}

}  // namespace
}  // namespace brambler
