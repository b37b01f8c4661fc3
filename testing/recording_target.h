#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "report/print_target.h"

namespace brambler {

// Keeps every byte printed to it. Alone it is a disk-like target: no line
// limit, 13 10 at every line end. Given a target, it passes every byte on and
// takes that target's column and width, so what a run printed can be compared
// with what the target kept; a text is kept before it is passed on, so when
// the target refuses it, part of it may already be there.
class RecordingTarget : public PrintTarget {
 public:
  RecordingTarget() = default;
  explicit RecordingTarget(PrintTarget& passed_to) : passed_to_(&passed_to) {}

  void WriteChar(std::uint8_t byte) override {
    bytes += static_cast<char>(byte);
    if (passed_to_ != nullptr) {
      passed_to_->WriteChar(byte);
      return;
    }
    if (byte == 13) column_ = 1;
    if (byte >= 32) ++column_;
  }
  int CurrentColumn() const override {
    return passed_to_ != nullptr ? passed_to_->CurrentColumn() : column_;
  }
  int LineWidth() const override {
    return passed_to_ != nullptr ? passed_to_->LineWidth() : kNoLimit;
  }
  void EndLine() override {
    if (passed_to_ == nullptr) return WriteChars("\r\n");
    bytes += "\r\n";
    passed_to_->EndLine();
  }
  void WriteChars(std::string_view text) override {
    if (passed_to_ == nullptr) return PrintTarget::WriteChars(text);
    bytes += text;
    passed_to_->WriteChars(text);
  }

  std::string bytes;

 private:
  PrintTarget* passed_to_ = nullptr;
  int column_ = 1;
};

}  // namespace brambler
