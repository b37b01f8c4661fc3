#include "store/symbol_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/error_locations.h"
#include "platform/run_error.h"

namespace brambler {
namespace {

using Listing = std::vector<std::pair<std::string, std::vector<int>>>;

// The store as the report walks it: symbols in store order with their lines.
Listing Walk(const SymbolStore& store) {
  Listing listing;
  store.VisitSymbols([&](std::string_view text, SymbolTables::RefLines ref_lines) {
    listing.emplace_back(std::string(text), std::vector<int>(ref_lines.begin(), ref_lines.end()));
  });
  return listing;
}

std::vector<std::string> Texts(const SymbolStore& store) {
  std::vector<std::string> texts;
  for (const auto& [text, lines] : Walk(store)) texts.push_back(text);
  return texts;
}

void FileAll(SymbolStore& store, const std::vector<std::string>& tokens, float line) {
  for (const std::string& token : tokens) store.FlushToken(token, "", line);
}

// The texts of names filed on one line: each once, in byte order.
void ExpectFiledInByteOrder(std::vector<std::string> names) {
  SymbolStore store;
  FileAll(store, names, 10);
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  EXPECT_EQ(Texts(store), names);
}

TEST(SymbolStoreTest, EmptyStoreHasNoSymbols) {
  SymbolStore store;
  store.FlushToken("", "(", 10);
  EXPECT_TRUE(Walk(store).empty());
  EXPECT_EQ(store.SymbolCount(), 0);
  EXPECT_EQ(store.ReferenceCount(), 0);
}

TEST(SymbolStoreTest, RepeatInOneLineIsRecordedOnce) {
  SymbolStore store;
  FileAll(store, {"100", "100"}, 20);
  EXPECT_EQ(Walk(store), (Listing{{"  100", {20}}}));
  EXPECT_EQ(store.ReferenceCount(), 1);
}

TEST(SymbolStoreTest, ChainKeepsByteOrder) {
  SymbolStore store;
  FileAll(store, {"AB", "A1", "A(", "A", "A$"}, 10);
  EXPECT_EQ(Texts(store), (std::vector<std::string>{"A", "A$", "A(", "A1", "AB"}));
}

TEST(SymbolStoreTest, NumbersComeFirstInAscendingOrder) {
  SymbolStore store;
  FileAll(store, {"B", "12345", "1000", "A", "100", "99", "&H1F"}, 10);
  EXPECT_EQ(Texts(store),
            (std::vector<std::string>{"   99", "  100", " &H1F", " 1000", "12345", "A", "B"}));
}

TEST(SymbolStoreTest, HighNumbersSitAheadOfTheirLetter) {
  SymbolStore store;
  FileAll(store, {"EX", "Z", "99999", "D1", "70000", "YY", "92000"}, 10);
  EXPECT_EQ(Texts(store),
            (std::vector<std::string>{"D1", "70000", "EX", "YY", "92000", "99999", "Z"}));
}

TEST(SymbolStoreTest, NumberKeyThatReadsLikeANameStaysInItsChain) {
  SymbolStore store;
  store.FlushToken("SE200", "", 10);
  store.FlushToken("100ELSE200", "", 20);
  store.FlushToken("SE200", "", 30);
  EXPECT_EQ(Walk(store), (Listing{{"SE200", {20}}, {"SE200", {10, 30}}}));
}

// Keys that agree in their first eight characters and length differ further on.
TEST(SymbolStoreTest, LongKeysThatShareTheirStartStayApart) {
  SymbolStore store;
  store.FlushToken("ABCDEFGHIJ2", "", 10);
  store.FlushToken("ABCDEFGHIJ1", "", 20);
  store.FlushToken("ABCDEFGHIJ2", "", 30);
  store.FlushToken("ABCDEFGH", "(", 40);
  store.FlushToken("ABCDEFGH", "", 50);
  store.FlushToken("ABCDEFGH(", "", 60);
  EXPECT_EQ(Walk(store), (Listing{{"ABCDEFGH", {50}},
                                  {"ABCDEFGH(", {40, 60}},
                                  {"ABCDEFGHIJ1", {20}},
                                  {"ABCDEFGHIJ2", {10, 30}}}));
}

// Keys of every length up to past two loads, each differing from the next
// only in its last byte, many more than are filed at a time; counted before
// any walk.
TEST(SymbolStoreTest, KeysOfEveryLengthDifferingInTheirLastByteStayApart) {
  SymbolStore store;
  std::vector<std::string> keys;
  for (std::size_t length = 1; length <= 17; ++length) {
    // A "1" alone would be a number.
    for (char last : std::string(length == 1 ? "ABC" : "AB1")) {
      keys.push_back(std::string(length - 1, 'K') + last);
    }
  }
  for (int line = 1; line <= 2; ++line) FileAll(store, keys, static_cast<float>(line));
  EXPECT_EQ(store.SymbolCount(), static_cast<std::int64_t>(keys.size()));
  EXPECT_EQ(store.ReferenceCount(), static_cast<std::int64_t>(2 * keys.size()));
  std::sort(keys.begin(), keys.end());
  EXPECT_EQ(Texts(store), keys);
}

// Names of every first letter with tails of any bytes, the high ones among
// them, sharing starts of every length: byte order, compared unsigned.
TEST(SymbolStoreTest, NamesOfAnyBytesKeepByteOrder) {
  std::mt19937 random(11);
  std::vector<std::string> names;
  for (int i = 0; i < 3000; ++i) {
    std::string name(1, static_cast<char>('A' + random() % 26));
    const std::size_t shared = random() % 12;
    name += std::string(shared, 'Q');
    for (std::size_t length = random() % 6; length > 0; --length) {
      name += static_cast<char>(random() % 256);
    }
    names.push_back(name);
  }
  ExpectFiledInByteOrder(names);
}

// A chain too long to sort by moving each key down, whose keys differ in
// their last byte, and one of them also in a byte of its own before it, at
// each place: the one decides.
TEST(SymbolStoreTest, OneKeyOtherInOneByteKeepsByteOrder) {
  for (std::size_t place = 1; place < 7; ++place) {
    SCOPED_TRACE(place);
    std::vector<std::string> names;
    for (int last = 0; last < 40; ++last) {
      names.push_back("ABBBBBB" + std::string(1, static_cast<char>('C' + last)));
    }
    names.push_back("ABBBBBBz");
    names.back()[place] = 'A';
    SymbolStore store;
    FileAll(store, names, 10);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(Texts(store), names);
  }
}

// Each symbol's last line decides a repeat, however the line's tokens interleave.
TEST(SymbolStoreTest, InterleavedRepeatsInOneLineAreRecordedOnce) {
  SymbolStore store;
  for (const char* token : {"A", "B", "100", "A", "B", "100", "A"}) store.FlushToken(token, "", 10);
  for (const char* token : {"B", "A", "B"}) store.FlushToken(token, "", 20);
  EXPECT_EQ(Walk(store), (Listing{{"  100", {10}}, {"A", {10, 20}}, {"B", {10, 20}}}));
  EXPECT_EQ(store.ReferenceCount(), 5);
}

// Reading the store leaves it as it was: what is filed later is read too.
TEST(SymbolStoreTest, FilingAfterAWalkIsWalkedToo) {
  SymbolStore store;
  FileAll(store, {"B", "200"}, 10);
  EXPECT_EQ(Walk(store), (Listing{{"  200", {10}}, {"B", {10}}}));
  FileAll(store, {"A", "B", "100", "200"}, 20);
  EXPECT_EQ(Walk(store),
            (Listing{{"  100", {20}}, {"  200", {10, 20}}, {"A", {20}}, {"B", {10, 20}}}));
}

TEST(SymbolStoreTest, ErasedNameJoinsItsArray) {
  SymbolStore store;
  store.FlushToken("A", "(", 10);
  store.FlushToken("A(", "", 20);
  store.FlushToken("A", "", 30);
  EXPECT_EQ(Walk(store), (Listing{{"A", {30}}, {"A(", {10, 20}}}));
}

// A number-like token of five characters is its own key, a longer one
// leaves its last five: filed under one symbol, in either order.
TEST(SymbolStoreTest, NumberKeyFromTokensOfEveryLengthIsOneSymbol) {
  struct Case {
    std::string own_key;
    std::string longer;
  };
  for (const Case& c : std::vector<Case>{{"12345", "912345"},
                                         {"12345", "0000012345"},
                                         {"1.5E3", "91.5E3"},
                                         {"&H1F0", "&H&H1F0"}}) {
    for (const bool own_first : {true, false}) {
      SymbolStore store;
      const std::string& first = own_first ? c.own_key : c.longer;
      const std::string& second = own_first ? c.longer : c.own_key;
      store.FlushToken(first, "", 10);
      store.FlushToken(second, "", 20);
      store.FlushToken(first, "", 30);
      EXPECT_EQ(Walk(store), (Listing{{c.own_key, {10, 20, 30}}})) << c.longer << own_first;
    }
  }
}

TEST(SymbolStoreTest, ReturningLineNumberIsRecordedAgain) {
  SymbolStore store;
  for (float line : {10.0f, 20.0f, 20.0f, 10.0f}) store.FlushToken("X", "", line);
  EXPECT_EQ(Walk(store), (Listing{{"X", {10, 20, 10}}}));
}

struct LineCase {
  float current_line_number;
  int ref_line;
};

TEST(SymbolStoreTest, LineNumbersAreRoundedHalfAwayFromZero) {
  const LineCase cases[] = {{-25536, -25536},  {1.5f, 2},           {-2.5f, -3},
                            {2.4f, 2},         {32767.4f, 32767},   {-32768.4f, -32768},
                            {32767.0f, 32767}, {-32768.0f, -32768}, {-0.0f, 0}};
  for (const LineCase& c : cases) {
    SymbolStore store;
    store.FlushToken("X", "", c.current_line_number);
    EXPECT_EQ(Walk(store), (Listing{{"X", {c.ref_line}}})) << c.current_line_number;
  }
}

TEST(SymbolStoreTest, RepeatInALineOfFractionalNumberIsRecordedOnce) {
  SymbolStore store;
  FileAll(store, {"X", "X"}, 1.5f);
  EXPECT_EQ(Walk(store), (Listing{{"X", {2}}}));
}

TEST(SymbolStoreTest, LineOutsideSixteenBitsOverflows) {
  for (float line : {32768.0f, 32767.5f, -32768.5f, 98304.0f - 65536.0f, 1e9f}) {
    SymbolStore store;
    store.FlushToken("Y", "", 5);
    try {
      store.FlushToken("X", "", line);
      ADD_FAILURE() << line;
    } catch (const RunError& error) {
      EXPECT_EQ(error.Code(), errors::kOverflow);
      EXPECT_EQ(error.Location(), locations::kRefLineOverflow);
    }
    EXPECT_THROW(store.FlushToken("Y", "", line), RunError) << line;
    EXPECT_EQ(Walk(store), (Listing{{"Y", {5}}})) << line;
    store.FlushToken("Y", "", 5);
    EXPECT_EQ(store.ReferenceCount(), 1);
  }
}

// Views into one line, as the scanner hands them over.
std::vector<PendingToken> PendingOf(std::string_view line, const std::vector<bool>& erased) {
  std::vector<PendingToken> tokens;
  std::size_t at = 0;
  for (bool erase : erased) {
    const std::size_t end = std::min(line.find(' ', at), line.size());
    tokens.push_back({line.data() + at, static_cast<std::uint32_t>(end - at), erase});
    at = end + 1;
  }
  return tokens;
}

TEST(SymbolStoreTest, LineHandedOverWholeIsFiledAsItsTokensOneByOne) {
  const std::string lines[] = {"A 100 A ABCDEFGHIJ B$ 12345 &H1F", "A B$ A( 1 ABCDEFGHIJ A",
                               "B$ LONGERNAME 100 A"};
  const std::vector<bool> erased[] = {{false, false, false, false, false, false, false},
                                      {false, true, true, false, false, true},
                                      {false, false, false, true}};
  SymbolStore by_line;
  SymbolStore by_token;
  for (int at = 0; at < 3; ++at) {
    for (float line : {10.0f * (at + 1), 10.0f * (at + 1), 5.5f}) {
      const std::vector<PendingToken> tokens = PendingOf(lines[at], erased[at]);
      by_line.FlushLine(tokens, line);
      for (const PendingToken& token : tokens) {
        by_token.FlushToken(token.Text(), token.NameSuffix(), line);
      }
    }
    // A walk gives the index back; the next line files it again.
    EXPECT_EQ(Walk(by_line), Walk(by_token));
  }
  EXPECT_EQ(Walk(by_line), Walk(by_token));
  EXPECT_EQ(by_line.ReferenceCount(), by_token.ReferenceCount());
  EXPECT_EQ(Walk(by_line).front(), (Listing::value_type{"    1", {20, 6}}));
}

TEST(SymbolStoreTest, LineOutsideSixteenBitsHandedOverWholeFilesNoneOfItsTokens) {
  const std::string line = "Y NEW ABCDEFGHIJ 100";
  SymbolStore store;
  store.FlushToken("Y", "", 5);
  EXPECT_THROW(store.FlushLine(PendingOf(line, {false, false, true, false}), 40000), RunError);
  EXPECT_EQ(Walk(store), (Listing{{"Y", {5}}}));
  store.FlushLine({}, 40000);
  EXPECT_EQ(store.ReferenceCount(), 1);
}

// A line handed over with its number as a whole number files it as that
// number's float alone would, in range, at its ends and past them; with
// none, the float is rounded.
TEST(SymbolStoreTest, LineHandedOverWithItsWholeNumberIsFiledAsItsFloatIs) {
  const std::string line = "Y NEW ABCDEFGHIJ 100";
  const std::vector<bool> erased = {false, false, true, false};
  const struct {
    float number;
    std::int32_t whole_line;
  } cases[] = {
      {10, 10},
      {0, 0},
      {32767, 32767},
      {-25536, -25536},
      {-32768, -32768},
      {32768, 32768},
      {-32769, -32769},
      {16777216 - 65536, 16777217 - 65536},
      {1.5f, TokenSink::kNotWholeLine},
      {-2.5f, TokenSink::kNotWholeLine},
      {40000, TokenSink::kNotWholeLine},
  };
  for (const auto& c : cases) {
    SymbolStore by_line;
    SymbolStore by_token;
    by_line.FlushToken("Y", "", 5);
    by_token.FlushToken("Y", "", 5);
    bool line_overflowed = false;
    bool token_overflowed = false;
    try {
      by_line.FlushLine(PendingOf(line, erased), c.number, c.whole_line);
    } catch (const RunError&) {
      line_overflowed = true;
    }
    try {
      for (const PendingToken& token : PendingOf(line, erased)) {
        by_token.FlushToken(token.Text(), token.NameSuffix(), c.number);
      }
    } catch (const RunError&) {
      token_overflowed = true;
    }
    EXPECT_EQ(line_overflowed, token_overflowed) << c.number;
    EXPECT_EQ(Walk(by_line), Walk(by_token)) << c.number;
  }
}

// A line's number is rounded for its tokens together by a way of its own:
// at the ends of the range, past them and between, as for a token alone.
TEST(SymbolStoreTest, LineHandedOverWholeIsRoundedAsItsTokensAloneAre) {
  const std::string line = "X" + std::string(kLineRoomPast, ' ');
  for (float number :
       {0.0f, -0.0f, 1.5f, -2.5f, 32767.0f, -32768.0f, 32767.4f, -32768.4f, 32767.5f, -32768.5f,
        32768.0f, -32769.0f, 65535.0f, 2147483648.0f, -2147483648.0f, 1e10f, -1e10f,
        std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()}) {
    SymbolStore by_line;
    SymbolStore by_token;
    bool line_overflowed = false;
    bool token_overflowed = false;
    try {
      by_line.FlushLine(PendingOf(line, {false}), number);
    } catch (const RunError&) {
      line_overflowed = true;
    }
    try {
      by_token.FlushToken("X", "", number);
    } catch (const RunError&) {
      token_overflowed = true;
    }
    EXPECT_EQ(line_overflowed, token_overflowed) << number;
    EXPECT_EQ(Walk(by_line), Walk(by_token)) << number;
  }
}

TEST(SymbolStoreTest, ResetEmptiesTheStore) {
  SymbolStore store;
  FileAll(store, {"A", "100"}, 10);
  store.ResetStore();
  EXPECT_EQ(store.SymbolCount(), 0);
  EXPECT_EQ(store.ReferenceCount(), 0);
  store.FlushToken("B", "", 30);
  EXPECT_EQ(Walk(store), (Listing{{"B", {30}}}));
}

// Far beyond 399 symbols and 2001 references, most of them in one chain.
TEST(SymbolStoreTest, GrowsToHoldLargeFiles) {
  std::vector<std::string> names;
  for (int i = 0; i < 5000; ++i) names.push_back("A" + std::to_string(i));
  std::vector<std::string> shuffled = names;
  std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(7));
  SymbolStore store;
  for (int line = 1; line <= 3; ++line) FileAll(store, shuffled, static_cast<float>(line));
  std::sort(names.begin(), names.end());
  EXPECT_EQ(Texts(store), names);
  EXPECT_EQ(store.SymbolCount(), 5000);
  EXPECT_EQ(store.ReferenceCount(), 15000);
  EXPECT_EQ(Walk(store).back().second, (std::vector<int>{1, 2, 3}));
}

// Short and long names, own keys of six to eight bytes and number keys, built
// and own, enough to take the table through every growth: every symbol is
// found again on the next line, and again after a walk.
TEST(SymbolStoreTest, EverySymbolKeepsItsLinesThroughEveryGrowth) {
  constexpr int kEach = 50000;
  std::vector<std::string> tokens;
  for (int i = 0; i < kEach; ++i) {
    tokens.push_back("A" + std::to_string(i));
    tokens.push_back("LONGKEY" + std::to_string(i));
    tokens.push_back(std::to_string(i));
  }
  SymbolStore store;
  FileAll(store, tokens, 1);
  FileAll(store, tokens, 2);
  EXPECT_EQ(store.SymbolCount(), 3 * kEach);
  EXPECT_EQ(store.ReferenceCount(), 6 * kEach);
  ASSERT_EQ(Walk(store).size(), std::size_t{3 * kEach});
  FileAll(store, tokens, 3);
  const Listing listing = Walk(store);
  ASSERT_EQ(listing.size(), std::size_t{3 * kEach});
  for (const auto& [text, lines] : listing) ASSERT_EQ(lines, (std::vector<int>{1, 2, 3})) << text;
}

// Texts that differ only in zero bytes at their ends share their heads:
// byte order still, whichever was filed first.
TEST(SymbolStoreTest, NamesEndingInZeroBytesKeepByteOrder) {
  using namespace std::string_literals;
  const std::vector<std::string> cases[] = {{"A\0"s, "A"s},
                                            {"B\0\0"s, "B"s, "B\0"s},
                                            {"CD\0E\0"s, "CD\0E"s, "CD\0"s},
                                            {"FGHIJKL\0"s, "FGHIJKL"s, "FGHIJKL\0\0"s}};
  for (const std::vector<std::string>& names : cases) {
    for (const bool reversed : {false, true}) {
      std::vector<std::string> filed = names;
      if (reversed) std::reverse(filed.begin(), filed.end());
      SymbolStore store;
      FileAll(store, filed, 10);
      std::vector<std::string> sorted = names;
      std::sort(sorted.begin(), sorted.end());
      EXPECT_EQ(Texts(store), sorted) << names.front().size() << reversed;
    }
  }
}

// Long chains whose keys end in blanks and digits, with and without a key
// of another ending or one sharing its head with another: byte order each time.
TEST(SymbolStoreTest, LongChainsOfKeysEndingInDigitsKeepByteOrder) {
  using namespace std::string_literals;
  struct Case {
    const char* name;
    std::vector<std::string> tokens;
  };
  std::vector<Case> cases = {{"blanks and digits", {}},
                             {"five digits", {}},
                             {"five digits and a fraction", {"10.5E"}},
                             {"names", {}},
                             {"names sharing a head", {"AB123\0"s}}};
  for (int n = 1; n < 1000; n += 7) cases[0].tokens.push_back(std::to_string(n));
  for (Case& c : std::span(cases).subspan(1, 2)) {
    for (int n = 10000; n < 11000; n += 3) c.tokens.push_back(std::to_string(n));
  }
  for (Case& c : std::span(cases).subspan(3, 2)) {
    for (int n = 100; n < 200; ++n) c.tokens.push_back("AB" + std::to_string(n));
  }
  std::mt19937 random(5);
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::shuffle(c.tokens.begin(), c.tokens.end(), random);
    SymbolStore store;
    FileAll(store, c.tokens, 10);
    std::vector<std::string> texts = Texts(store);
    std::vector<std::string> sorted = texts;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(texts, sorted);
    EXPECT_EQ(texts.size(), c.tokens.size());
  }
}

// Long chains of names, sorted by their second byte, or second and third,
// at once where those are a name's usual bytes and few names share them:
// byte order, also with heads shared by longer names, a byte of another
// kind in either place, and more names sharing three bytes than are moved
// down one by one.
TEST(SymbolStoreTest, LongChainsOfNamesKeepByteOrder) {
  struct Case {
    const char* name;
    int count;
    std::vector<std::string> extra;
  };
  std::vector<Case> cases = {{"usual bytes", 3000, {}},
                             {"usual bytes, a shorter chain", 300, {}},
                             {"another byte second", 3000, {"M@"}},
                             {"another byte second, a shorter chain", 300, {"M@"}},
                             {"another byte third", 3000, {"MA&"}},
                             {"many sharing three bytes", 3000, {}}};
  for (int n = 0; n < 40; ++n) cases.back().extra.push_back("MZZ" + std::to_string(n));
  constexpr std::string_view kUsual = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ.$%!#(";
  std::mt19937 random(7);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> names = c.extra;
    for (int i = 0; i < c.count; ++i) {
      std::string name = "M";
      for (std::size_t length = random() % 12; length > 0; --length) {
        name += kUsual[random() % kUsual.size()];
      }
      names.push_back(name);
    }
    ExpectFiledInByteOrder(names);
  }
}

}  // namespace
}  // namespace brambler
