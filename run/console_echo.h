#pragma once

#include "report/print_layer.h"
#include "report/print_target.h"
#include "source/token_sink.h"

namespace brambler {

// The running echo of scanned line numbers, in the console's print zones.
class ConsoleEcho : public LineNumberEcho {
 public:
  explicit ConsoleEcho(PrintTarget& console) : console_(console) {}
  void Echo(float line_number) override { PrintNumber(console_, line_number, Separator::Comma); }

 private:
  PrintTarget& console_;
};

}  // namespace brambler
