#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "source/keyword_table.h"
#include "source/line_scanner.h"
#include "source/source_reader.h"
#include "testing/counting_sink.h"
#include "testing/fake_input_file.h"
#include "testing/outside_parts.h"

namespace brambler {
namespace {

struct Totals {
  float lines = 0;
  float bytes = 0;
};

// For CR LF text with one end-of-file mark as its last byte: every text line
// gives one line per started 255 characters, plus an empty one when its
// length is a multiple of 255. Other files give nothing to compare.
bool PlainTotals(const std::string& bytes, Totals& totals) {
  if (bytes.empty() || bytes.back() != '\x1a') return false;
  const std::string body = bytes.substr(0, bytes.size() - 1);
  if (body.find_first_of(std::string("\x1a\0", 2)) != std::string::npos) return false;
  if (!body.ends_with("\r\n")) return false;
  std::size_t start = 0;
  for (std::size_t end; (end = body.find("\r\n", start)) != std::string::npos; start = end + 2) {
    const std::string text = body.substr(start, end - start);
    if (text.find_first_of("\r\n") != std::string::npos) return false;
    totals.lines += static_cast<float>(text.size() / 255 + 1);
    totals.bytes += static_cast<float>(text.size());
  }
  return true;
}

TEST(CorpusTest, EveryFileScansWithTheReaderTotals) {
  const std::filesystem::path corpus = SharedCorpus();
  if (corpus.empty()) {
    if (OnCi()) FAIL() << "no corpus folder (BRAMBLER_SHARED)";
    GTEST_SKIP() << "no corpus folder (BRAMBLER_SHARED)";
  }

  const KeywordTable keywords;
  CountingSink sink;
  int compared = 0;
  for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
    // The notes beside the programs are not BASIC: their fields may overflow.
    if (!entry.is_regular_file() || entry.path().extension() != ".BAS") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    FakeInputFile file(bytes);
    LineScanner scanner(keywords, sink, nullptr);
    SourceReader reader(file);
    EXPECT_NO_THROW({
      while (!reader.EndOfInput()) scanner.ScanLine(reader.ReadSourceLine());
    }) << entry.path();
    Totals expected;
    if (PlainTotals(bytes, expected)) {
      ++compared;
      EXPECT_EQ(scanner.LineTotal(), expected.lines) << entry.path();
      EXPECT_EQ(scanner.ByteTotal(), expected.bytes) << entry.path();
    }
  }
  EXPECT_GT(compared, 0);
  EXPECT_GT(sink.tokens, 0);
}

}  // namespace
}  // namespace brambler
