#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "report/print_target.h"

namespace brambler::fuzz {

// Passes every byte on to a disk destination and keeps its own copy of what
// was printed, so the file can be compared with it after the close. A text is
// kept before it is passed on: when the disk refuses it, part of it may
// already be in the file.
class RecordingTarget : public PrintTarget {
 public:
  explicit RecordingTarget(PrintTarget& disk) : disk_(disk) {}

  void WriteChar(std::uint8_t byte) override {
    printed_.push_back(static_cast<char>(byte));
    disk_.WriteChar(byte);
  }
  int CurrentColumn() const override { return disk_.CurrentColumn(); }
  int LineWidth() const override { return disk_.LineWidth(); }
  void EndLine() override {
    printed_ += "\r\n";
    disk_.EndLine();
  }
  void WriteChars(std::string_view text) override {
    printed_ += text;
    disk_.WriteChars(text);
  }

  const std::string& Printed() const { return printed_; }

 private:
  PrintTarget& disk_;
  std::string printed_;
};

}  // namespace brambler::fuzz
