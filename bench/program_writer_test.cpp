/*
 * Generates whole programs in memory and checks them as text. Generate fixes everything but size
 * and seed, and DosLines checks the line ends and the closing byte 26 before handing out the
 * lines, so tests that walk the lines check the file form as well.
 */
#include "bench/program_writer.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace brambler {
namespace {

std::string Generate(std::uint64_t bytes, std::uint64_t seed = 1) {
  ProgramWriter writer(seed, 3000);
  std::ostringstream out;
  EXPECT_TRUE(writer.Write(bytes, out));
  return out.str();
}

// The lines of a DOS text, with the checks that make it one.
std::vector<std::string_view> DosLines(std::string_view text) {
  EXPECT_FALSE(text.empty());
  EXPECT_EQ(text.back(), '\x1a');
  text.remove_suffix(1);
  EXPECT_EQ(text.find('\x1a'), std::string_view::npos);
  EXPECT_EQ(text.find('\0'), std::string_view::npos);
  // The views point into the caller's text, which must outlive them.
  std::vector<std::string_view> lines;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = text.find("\r\n", start);
    EXPECT_NE(end, std::string_view::npos) << "the last line has no CR LF";
    // EXPECT_NE does not stop the function, and npos plus 2 would wrap to 1 and start the loop
    // again, so leave here.
    if (end == std::string_view::npos) break;
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

TEST(ProgramWriterTest, WritesExactlyTheBytesAsked) {
  // Sizes up to 302 are all tail. For 16, a 13-character remark, CR LF and byte 26 add up; for
  // 255, a 200-character and a 50-character remark with their line ends make 254, plus the last
  // byte.
  for (std::uint64_t bytes : {16, 17, 255, 300, 301, 302, 557, 4096, 65536, 1000003}) {
    const std::string text = Generate(bytes);
    EXPECT_EQ(text.size(), bytes);
    for (std::string_view line : DosLines(text)) {
      ASSERT_LE(line.size(), 250u) << "size " << bytes;
      ASSERT_EQ(line.find_first_of("\r\n"), std::string_view::npos) << "size " << bytes;
    }
  }
}

TEST(ProgramWriterTest, AsksBelowTheMinimumGiveTheMinimum) {
  EXPECT_EQ(Generate(0).size(), ProgramWriter::kMinimumBytes);
}

TEST(ProgramWriterTest, NumbersClimbByTenAndStartAgainBelow65530) {
  // About a megabyte runs through several passes of the line numbers.
  const std::string text = Generate(1 << 20);
  long previous = 0;
  int restarts = 0;
  for (std::string_view line : DosLines(text)) {
    const std::size_t blank = line.find(' ');
    ASSERT_NE(blank, std::string_view::npos) << line;
    const long number = std::stol(std::string(line.substr(0, blank)));
    ASSERT_GT(number, 0);
    ASSERT_LT(number, 65530);
    if (number < previous) {
      ++restarts;
      // Each restart raises the last digit: 10, 20 and so on at first, then 11, 21, and after ten
      // restarts 10 again.
      EXPECT_EQ(number, 10 + restarts % 10) << "restart " << restarts;
    } else if (previous > 0) {
      EXPECT_EQ(number, previous + 10);
    }
    previous = number;
  }
  EXPECT_GE(restarts, 2);
}

TEST(ProgramWriterTest, SameSeedSameProgram) {
  EXPECT_EQ(Generate(200000, 7), Generate(200000, 7));
  EXPECT_NE(Generate(200000, 7), Generate(200000, 8));
}

TEST(ProgramWriterTest, HoldsTheStatementsACrossReferenceIsMadeOf) {
  const std::string text = Generate(300000);
  for (std::string_view piece :
       {" GOTO ", " GOSUB ", " THEN ", " ELSE ", "ON ", " REM ", " ' ", " DATA ", "&H", "&O",
        " ERASE ", "FOR ", "NEXT ", " DIM ", "DEF FN", "PRINT \"", "RETURN"}) {
    EXPECT_NE(text.find(piece), std::string::npos) << piece;
  }
  int long_lines = 0;
  for (std::string_view line : DosLines(text)) long_lines += line.size() > 80;
  EXPECT_GT(long_lines, 10);
}

TEST(ProgramWriterTest, ReportsAFailedStream) {
  ProgramWriter writer(1, 100);
  std::ostringstream out;
  // The stream is bad before the first write, and Write reports it through the stream state it
  // returns at the end.
  out.setstate(std::ios::badbit);
  EXPECT_FALSE(writer.Write(4096, out));
}

}  // namespace
}  // namespace brambler
