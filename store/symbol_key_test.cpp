/*
 * Checks how a token becomes a key and how the key picks its bucket. A table runs whole tokens
 * through both steps, and a second test feeds two-character keys straight to the number-like
 * bucket rule.
 */
#include "store/symbol_key.h"

#include <gtest/gtest.h>

#include <string>

namespace brambler {
namespace {

struct KeyCase {
  const char* token;
  const char* name_suffix;
  const char* key;
  int bucket;
};

// A number-like token keeps its last five characters, blanks in front, and ignores the suffix:
// 100ELSE200 gives SE200. A name stays whole, takes the suffix, and its bucket is its first byte
// plus one: A, 65, gives 66.
const KeyCase kKeyCases[] = {
    {"100", "", "  100", 0},    {"1000", "", " 1000", 1},
    {"12345", "", "12345", 12}, {"65529", "", "65529", 65},
    {"&H1F", "", " &H1F", 0},   {"&HFFFF", "", "HFFFF", 0},
    {"&7777", "", "&7777", 7},  {".5", "", "   .5", 0},
    {".5678", "", ".5678", 1},  {"123456", "", "23456", 23},
    {"0", "", "    0", 0},      {"70000", "", "70000", 70},
    {"91999", "", "91999", 91}, {"92000", "", "92000", 91},
    {"99999", "", "99999", 91}, {"A", "", "A", 66},
    {"Z9", "", "Z9", 91},       {"A", "(", "A(", 66},
    {"A$(", "", "A$(", 66},     {"100", "(", "  100", 0},
    {"FNA(", "", "FNA(", 71},   {"100ELSE200", "", "SE200", 0},
    {"&HAB", "", " &HAB", 0},   {"1234567E", "", "4567E", 45},
};

TEST(SymbolKeyTest, KeysAndBucketsOfTokens) {
  // Shared by the cases, so a key left from the one before must be replaced, not added to.
  std::string key;
  for (const KeyCase& c : kKeyCases) {
    BuildKey(c.token, c.name_suffix, key);
    EXPECT_EQ(key, c.key) << c.token;
    EXPECT_EQ(KeyBucket(c.token, key), c.bucket) << c.token;
  }
}

// Every pair of leading characters a number-like key can have.
TEST(SymbolKeyTest, BucketOfLeadingPair) {
  const std::string digits = "0123456789";
  EXPECT_EQ(NumberKeyBucket("  "), 0);
  EXPECT_EQ(NumberKeyBucket(" ."), 0);
  EXPECT_EQ(NumberKeyBucket(" &"), 0);
  for (int d = 0; d <= 9; ++d) {
    const std::string digit(1, digits[d]);
    EXPECT_EQ(NumberKeyBucket(" " + digit), d) << d;
    // A digit before a non-digit counts as units, not tens.
    for (const char* after : {"$", "%", "!", "#", "(", ".", "E", "D", "H", "&", " "}) {
      EXPECT_EQ(NumberKeyBucket(digit + after), d) << digit << after;
    }
    for (int d2 = 0; d2 <= 9; ++d2) {
      // Pairs past the last bucket join it: 95 gives 91.
      const int expected = std::min(10 * d + d2, kBucketCount - 1);
      EXPECT_EQ(NumberKeyBucket(digit + digits[d2]), expected) << d << d2;
    }
    // Rounded to a whole number: .4 gives 0, .5 gives 1.
    EXPECT_EQ(NumberKeyBucket("." + digit), d < 5 ? 0 : 1) << d;
    EXPECT_EQ(NumberKeyBucket("&" + digit), d < 8 ? d : 0) << d;
  }
  for (const char* pair : {"&H", "&O", ".$", "..", "$1", "(5", "%%"}) {
    EXPECT_EQ(NumberKeyBucket(pair), 0) << pair;
  }
}

}  // namespace
}  // namespace brambler
