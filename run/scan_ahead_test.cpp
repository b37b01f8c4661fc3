/*
 * Compares a run whose lines are read and scanned on helper threads with one plain pass over the
 * same bytes. Each pass gets a fresh fake file and leaves a trace of its events and a possible
 * error, and the two traces must be equal. Two further tests drive ScanAhead directly, one
 * destroying it before the input ends and one asking for lines without scans.
 */
#include "run/scan_ahead.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/fake_input_file.h"
#include "platform/run_error.h"
#include "run/pass_trace.h"

namespace brambler {
namespace {

struct Input {
  std::string bytes;
  std::size_t good_reads = 0;  // reads before a disk fault; 0: none
};

FakeInputFile FileOf(const Input& input) {
  FakeInputFile file(input.bytes);
  // Nine good reads of at most 4096 bytes bring 36864 bytes, far less than the 4000 lines of the
  // disk fault case, so the fault lands inside the text.
  if (input.good_reads != 0) {
    file.LimitPieces(4096);
    file.FailAfter(input.good_reads, 72);
  }
  return file;
}

PassTrace OnePass(const Input& input) {
  FakeInputFile file = FileOf(input);
  return OnePassTrace(file);
}

PassTrace ScannedAhead(const Input& input, std::size_t batch_lines = ScanAhead::kBatchLines) {
  FakeInputFile file = FileOf(input);
  return ScanAheadTrace(file, batch_lines);
}

// Enough lines for many batches, with references back and forth.
std::string Program(int lines, const std::string& inserted = "", int inserted_at = -1) {
  std::string text;
  for (int i = 1; i <= lines; ++i) {
    if (i == inserted_at) {
      text += inserted + "\r\n";
      continue;
    }
    const int number = i * 10 % 65530;
    text += std::to_string(number) + " A" + std::to_string(i % 97) + "=B(" +
            std::to_string(i % 13) + "):IF X THEN " + std::to_string((i * 7919) % 30000) +
            " ELSE PRINT \"S\";&H" + std::to_string(i % 50) + "\r\n";
  }
  return text;
}

TEST(ScanAheadTest, ShowsWhatOnePassShows) {
  const struct {
    const char* name;
    Input input;
    int error_code;  // 0: none
  } cases[] = {
      {"short file", {Program(3)}, 0},
      {"many batches", {Program(5000)}, 0},
      {"line number too large", {Program(3000, "1E40 A=1", 2600)}, errors::kOverflow},
      {"reference line out of range", {Program(3000, "100000 A=1", 2047)}, errors::kOverflow},
      {"out of range in the first line", {Program(10, "99999 GOTO 10", 1)}, errors::kOverflow},
      {"disk fault part way", {Program(4000), 9}, errors::kDiskMediaError},
      {"end mark part way", {Program(2000) + "\x1a" + Program(2000)}, 0},
      {"empty file", {""}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const PassTrace expected = OnePass(c.input);
    // Pins the single pass itself, since two traces that both miss the failure would still be
    // equal.
    EXPECT_EQ(expected.error.has_value() ? expected.error->first : 0, c.error_code);
    // Batches of one line and of a few put every line at a batch's edge.
    for (std::size_t batch_lines : {ScanAhead::kBatchLines, std::size_t{1}, std::size_t{7}}) {
      EXPECT_EQ(ScannedAhead(c.input, batch_lines), expected) << batch_lines << " lines a batch";
    }
  }
}

TEST(ScanAheadTest, FailuresKeepTheirPlaceAmongTheLines) {
  const PassTrace trace = ScannedAhead({Program(3000, "100000 A=1", 2500)});
  ASSERT_TRUE(trace.error.has_value());
  EXPECT_EQ(trace.error->first, errors::kOverflow);
  // Lines 1..2500 listed and echoed, the failing line's echo last.
  ASSERT_EQ(trace.events.size(), 5000u);
  // The 2499 lines before the failing one give two events each, so its own listing is event 4998,
  // counted from 0.
  EXPECT_EQ(trace.events[4998], "L 100000 A=1");
  EXPECT_EQ(trace.events.back(), "E " + std::to_string(100000.0f));
}

TEST(ScanAheadTest, StoppingPartWayEndsTheScanningThread) {
  FakeInputFile file(Program(20000));
  SourceReader reader(file);
  const KeywordTable keywords;
  {
    ScanAhead lines(keywords, reader, true, false);
    // Uses up one batch of 1024 lines and 476 of the next, so the destructor runs with most of the
    // 20000 lines still to come.
    for (int i = 0; i < 1500; ++i) ASSERT_TRUE(lines.NextLine().has_value());
  }
  SUCCEED();
}

TEST(ScanAheadTest, WithoutScansGivesTheLinesAlone) {
  FakeInputFile file(Program(2500) + "\x1a");
  SourceReader reader(file);
  const KeywordTable keywords;
  ScanAhead lines(keywords, reader, false, false);
  int count = 0;
  while (const std::optional<ScannedLine> line = lines.NextLine()) {
    EXPECT_TRUE(line->tokens.empty());
    EXPECT_FALSE(line->echoed);
    ++count;
  }
  // The end mark after the last line is not handed out as a line.
  EXPECT_EQ(count, 2500);
}

}  // namespace
}  // namespace brambler
