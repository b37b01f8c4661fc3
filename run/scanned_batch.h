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
#include "store/ref_line.h"

namespace brambler {

// A token as the scanner handed it over, its bytes and then its suffix's in
// the batch's token text.
struct ScannedToken {
  std::uint16_t length;
  std::uint16_t suffix_length;
};

// What scanning did with one line, to be done again in file order.
struct ScannedLine {
  std::string_view text;
  bool echoed = false;
  float echoed_number = 0;
  std::int16_t ref_line = 0;  // the line every token of it is filed under
  std::span<const ScannedToken> tokens;
  std::string_view token_text;
  // Set on the line whose scan failed, after what it did before failing.
  const std::exception_ptr* failure = nullptr;
};

// Lines of one input file, read on one thread and scanned on another: the
// scan is recorded, not carried out, so that the thread that lists and files
// can do it in the order of a single pass.
class ScannedBatch {
 public:
  static constexpr std::size_t kLineCapacity = 1024;

  void Clear();
  // A line is at most a reader's line long: every token of it fits 16 bits.
  void AddLine(std::string_view line);
  bool Full() const { return line_ends_.size() == kLineCapacity; }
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

 private:
  friend class ScanRecorder;
  std::string_view LineText(std::size_t index) const;
  struct LineResult {
    std::uint32_t tokens_end;
    std::uint32_t token_text_end;
    float echoed_number;
    std::int16_t ref_line;
    bool echoed;
  };

  std::string text_;
  std::vector<std::uint32_t> line_ends_;
  bool input_ended_ = false;
  std::exception_ptr read_failure_;

  std::vector<LineResult> results_;
  std::vector<ScannedToken> tokens_;
  std::string token_text_;
  std::size_t failed_line_ = kLineCapacity;
  std::exception_ptr scan_failure_;
};

// The scanner's sink and echo on the scanning thread: each token and echo
// goes into the line of the batch being scanned.
class ScanRecorder : public TokenSink, public LineNumberEcho {
 public:
  void StartLine(ScannedBatch& batch);
  void FlushToken(std::string_view token, std::string_view name_suffix,
                  float current_line_number) override;
  void Echo(float line_number) override;

 private:
  ScannedBatch* batch_ = nullptr;
  RefLineRounding rounding_;
};

}  // namespace brambler
