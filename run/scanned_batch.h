#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "source/line_scanner.h"
#include "source/token_sink.h"
#include "store/symbol_store.h"

namespace brambler {

// A token as the scanner handed it over, its key worked out for the store:
// a key longer than its head lies in the batch.
struct ScannedToken {
  std::uint64_t head;
  std::uint64_t hash;
  std::uint32_t key_at;
  std::uint16_t key_length;
  bool name;
};

// What scanning did with one line, to be done again in file order.
struct ScannedLine {
  const class ScannedBatch* batch = nullptr;
  std::string_view text;
  bool echoed = false;
  float echoed_number = 0;
  float line_number = 0;  // the line every token of it is filed under
  std::span<const ScannedToken> tokens;
  // Where the batch's tokens end: those of the lines after this one follow.
  const ScannedToken* tokens_end = nullptr;
  // Set on the line whose scan failed, after what it did before failing.
  const std::exception_ptr* failure = nullptr;
};

// Lines of one input file with what the scanner made of them, handed from
// the thread that reads and scans to the one that lists and files: the scan
// is recorded, not carried out, so that it can be carried out in file order.
// Batches are on cache lines of their own: while one is read, the next is
// written on the other thread.
class alignas(64) ScannedBatch {
 public:
  explicit ScannedBatch(std::size_t line_capacity) : line_capacity_(line_capacity) {}

  void Clear();
  // A line is at most a reader's line long: every token of it fits 16 bits.
  void AddLine(std::string_view line);
  bool Full() const { return line_ends_.size() >= line_capacity_; }
  std::size_t LineCount() const { return line_ends_.size(); }
  // A reading failure after the last line: raised when the lines are used up.
  void SetReadFailure(std::exception_ptr failure) { read_failure_ = failure; }
  std::exception_ptr ReadFailure() const { return read_failure_; }
  void SetInputEnded() { input_ended_ = true; }
  bool InputEnded() const { return input_ended_; }

  // Every line through the scanner, whose sink and echo record into this
  // batch; the scan stops at the first line that fails.
  void ScanLines(LineScanner& scanner, class ScanRecorder& recorder);
  ScannedLine Line(std::size_t index) const;
  // The key of a token of this batch, ready to be filed.
  SymbolStore::PreparedToken Prepared(const ScannedToken& token, char (&head)[8]) const;

 private:
  friend class ScanRecorder;
  struct LineResult {
    std::uint32_t tokens_end;
    float echoed_number;
    float line_number;
    bool echoed;
  };
  // A long key that is no slice of its line is kept apart; its place is
  // counted from this mark.
  static constexpr std::uint32_t kApart = 0x80000000u;

  std::string_view LineText(std::size_t index) const;

  std::string text_;
  std::vector<std::uint32_t> line_ends_;
  bool input_ended_ = false;
  std::exception_ptr read_failure_;

  std::vector<LineResult> results_;
  std::vector<ScannedToken> tokens_;
  std::string apart_;
  static constexpr std::size_t kNoLine = static_cast<std::size_t>(-1);
  std::size_t line_capacity_;
  std::size_t failed_line_ = kNoLine;
  std::exception_ptr scan_failure_;
};

// The scanner's sink and echo on the scanning thread: each token and echo
// goes into the line of the batch being scanned.
class ScanRecorder : public TokenSink, public LineNumberEcho {
 public:
  void StartLine(ScannedBatch& batch, std::string_view line);
  void FlushToken(std::string_view token, std::string_view name_suffix,
                  float current_line_number) override;
  void Echo(float line_number) override;

 private:
  ScannedBatch* batch_ = nullptr;
  std::string_view line_;
  std::string key_buffer_;
};

}  // namespace brambler
