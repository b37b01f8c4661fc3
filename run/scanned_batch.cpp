/*
 * Stores lines end to end in one string and records what the scanner makes of them, so that
 * another thread can carry it out later. Lines are added first, then one scan appends a result for
 * each line it reaches, with the recorder writing straight into the batch. Reading back turns the
 * stored offsets into views, which hold only until the batch changes.
 */
#include "run/scanned_batch.h"

#include <cstring>
#include <functional>

namespace brambler {

void ScannedBatch::Clear() {
  text_.clear();
  line_ends_.clear();
  input_ended_ = false;
  read_failure_ = nullptr;
  results_.clear();
  tokens_.clear();
  apart_.clear();
  failed_line_ = kNoLine;
  scan_failure_ = nullptr;
}

void ScannedBatch::AddLine(std::string_view line) {
  text_.append(line);
  // Only the end is kept, as each line starts where the one before it ends: lines of 3 and 5 bytes
  // give 3 and 8.
  line_ends_.push_back(static_cast<std::uint32_t>(text_.size()));
}

void ScannedBatch::ScanLines(LineScanner& scanner, ScanRecorder& recorder) {
  for (std::size_t i = 0; i < line_ends_.size(); ++i) {
    try {
      const std::string_view line = LineText(i);
      recorder.StartLine(*this, line);
      scanner.ScanLine(line);
    } catch (...) {
      // The exception is kept rather than let out of the scanning thread; what the line recorded
      // before it stays in the results.
      failed_line_ = i;
      scan_failure_ = std::current_exception();
      return;
    }
  }
}

std::string_view ScannedBatch::LineText(std::size_t index) const {
  const std::size_t start = index == 0 ? 0 : line_ends_[index - 1];
  return std::string_view(text_).substr(start, line_ends_[index] - start);
}

ScannedLine ScannedBatch::Line(std::size_t index) const {
  ScannedLine line;
  line.batch = this;
  line.text = LineText(index);
  if (index == failed_line_) line.failure = &scan_failure_;
  // Lines after a failed scan, or in a batch not scanned, have no result and go out without tokens
  // or echo.
  if (index >= results_.size()) return line;
  const LineResult& result = results_[index];
  const std::size_t tokens_start = index == 0 ? 0 : results_[index - 1].tokens_end;
  line.echoed = result.echoed;
  line.echoed_number = result.echoed_number;
  line.line_number = result.line_number;
  line.tokens = std::span(tokens_).subspan(tokens_start, result.tokens_end - tokens_start);
  line.tokens_end = tokens_.data() + tokens_.size();
  return line;
}

SymbolStore::PreparedToken ScannedBatch::Prepared(const ScannedToken& token,
                                                  char (&head)[8]) const {
  std::string_view text;
  // A short key is copied into the caller's array, which must outlive the returned view.
  if (token.key_length <= sizeof head) {
    std::memcpy(head, &token.head, sizeof head);
    text = std::string_view(head, token.key_length);
  } else if (token.key_at < kApart) {
    text = std::string_view(text_).substr(token.key_at, token.key_length);
  } else {
    text = std::string_view(apart_).substr(token.key_at - kApart, token.key_length);
  }
  return {{text, token.head, token.hash}, token.name};
}

void ScanRecorder::StartLine(ScannedBatch& batch, std::string_view line) {
  batch_ = &batch;
  line_ = line;
  // Starts with the token end of the line before, so a line without tokens gets an empty range.
  // Tokens and echoes go to the last result, so this must come before them.
  batch.results_.push_back({static_cast<std::uint32_t>(batch.tokens_.size()), 0, 0, false});
}

void ScanRecorder::FlushToken(std::string_view token, std::string_view name_suffix,
                              float current_line_number) {
  if (token.empty()) return;
  ScannedBatch& batch = *batch_;
  ScannedBatch::LineResult& line = batch.results_.back();
  // The tokens of one line share its number.
  line.line_number = current_line_number;
  const SymbolStore::PreparedToken prepared =
      SymbolStore::Prepare(token, name_suffix, key_buffer_);
  const std::string_view key = prepared.key.text;
  std::uint32_t at = 0;
  // std::less_equal orders pointers into different strings too, which a plain comparison does not
  // promise.
  if (key.size() <= sizeof prepared.key.head) {
    // The head holds it whole.
  } else if (std::less_equal<const char*>{}(line_.data(), key.data()) &&
             std::less_equal<const char*>{}(key.data() + key.size(),
                                            line_.data() + line_.size())) {
    at = static_cast<std::uint32_t>(key.data() - batch.text_.data());
  } else {
    // Offset 5 in the separate string is stored as 0x80000005, so one field tells both the string
    // and the place.
    at = ScannedBatch::kApart + static_cast<std::uint32_t>(batch.apart_.size());
    batch.apart_.append(key);
  }
  batch.tokens_.push_back({prepared.key.head, prepared.key.hash, at,
                           static_cast<std::uint16_t>(key.size()), prepared.name});
  line.tokens_end = static_cast<std::uint32_t>(batch.tokens_.size());
}

void ScanRecorder::Echo(float line_number) {
  ScannedBatch::LineResult& line = batch_->results_.back();
  line.echoed = true;
  line.echoed_number = line_number;
}

}  // namespace brambler
