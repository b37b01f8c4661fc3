#include "run/scanned_batch.h"

namespace brambler {

void ScannedBatch::Clear() {
  text_.clear();
  line_ends_.clear();
  input_ended_ = false;
  read_failure_ = nullptr;
  results_.clear();
  tokens_.clear();
  token_text_.clear();
  failed_line_ = kLineCapacity;
  scan_failure_ = nullptr;
}

void ScannedBatch::AddLine(std::string_view line) {
  text_.append(line);
  line_ends_.push_back(static_cast<std::uint32_t>(text_.size()));
}

void ScannedBatch::ScanLines(LineScanner& scanner, ScanRecorder& recorder) {
  for (std::size_t i = 0; i < line_ends_.size(); ++i) {
    try {
      recorder.StartLine(*this);
      scanner.ScanLine(LineText(i));
    } catch (...) {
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
  line.text = LineText(index);
  if (index == failed_line_) line.failure = &scan_failure_;
  if (index >= results_.size()) return line;
  const LineResult& result = results_[index];
  const std::size_t tokens_start = index == 0 ? 0 : results_[index - 1].tokens_end;
  const std::size_t token_text_start = index == 0 ? 0 : results_[index - 1].token_text_end;
  line.echoed = result.echoed;
  line.echoed_number = result.echoed_number;
  line.ref_line = result.ref_line;
  line.tokens = std::span(tokens_).subspan(tokens_start, result.tokens_end - tokens_start);
  line.token_text = std::string_view(token_text_).substr(
      token_text_start, result.token_text_end - token_text_start);
  return line;
}

void ScanRecorder::StartLine(ScannedBatch& batch) {
  batch_ = &batch;
  batch.results_.push_back({static_cast<std::uint32_t>(batch.tokens_.size()),
                            static_cast<std::uint32_t>(batch.token_text_.size()), 0, 0, false});
}

void ScanRecorder::FlushToken(std::string_view token, std::string_view name_suffix,
                              float current_line_number) {
  if (token.empty()) return;
  ScannedBatch::LineResult& line = batch_->results_.back();
  // Converted here, so that a line out of range fails before its first token.
  line.ref_line = rounding_.RefLineOf(current_line_number);
  batch_->token_text_.append(token);
  batch_->token_text_.append(name_suffix);
  batch_->tokens_.push_back(
      {static_cast<std::uint16_t>(token.size()), static_cast<std::uint16_t>(name_suffix.size())});
  line.tokens_end = static_cast<std::uint32_t>(batch_->tokens_.size());
  line.token_text_end = static_cast<std::uint32_t>(batch_->token_text_.size());
}

void ScanRecorder::Echo(float line_number) {
  ScannedBatch::LineResult& line = batch_->results_.back();
  line.echoed = true;
  line.echoed_number = line_number;
}

}  // namespace brambler
