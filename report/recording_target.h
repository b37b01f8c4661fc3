#pragma once

#include <cstdint>
#include <string>

#include "report/print_target.h"

namespace brambler {

// A disk-like target for tests: no line limit, 13 10 at every line end, and
// every byte kept.
class RecordingTarget : public PrintTarget {
 public:
  void WriteChar(std::uint8_t byte) override {
    bytes += static_cast<char>(byte);
    if (byte == 13) column_ = 1;
    if (byte >= 32) ++column_;
  }
  int CurrentColumn() const override { return column_; }
  int LineWidth() const override { return kNoLimit; }
  void EndLine() override { WriteChars("\r\n"); }

  std::string bytes;

 private:
  int column_ = 1;
};

}  // namespace brambler
