#pragma once

#include <cstdint>
#include <string_view>

#include "platform/printer_port.h"
#include "report/print_target.h"

namespace brambler {

// A printer port as a print destination. The position belongs to the port,
// so one object serves every channel opened on it for the whole run.
class PrinterTarget : public PrintTarget {
 public:
  static constexpr int kWidth = 80;

  explicit PrinterTarget(PrinterPort& port);

  void WriteChar(std::uint8_t byte) override;
  int CurrentColumn() const override;
  int LineWidth() const override;
  void EndLine() override;
  void WriteChars(std::string_view text) override;

 private:
  void Put(std::uint8_t byte);
  void Send(std::uint8_t byte, int location);

  PrinterPort& port_;
  int column_ = 1;
};

}  // namespace brambler
