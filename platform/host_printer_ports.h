#pragma once

#include <array>
#include <memory>
#include <string>

#include "platform/host_printer_port.h"
#include "platform/printer_port.h"

namespace brambler {

// Printer ports 1 to 3 on Linux. Port n is the path configured for it (from
// BRAMBLER_LPT1..3; an empty text when unset), else the device stem followed
// by n - 1 (/dev/lp0, /dev/lp1, /dev/lp2) when that exists, else no port.
class HostPrinterPorts : public PrinterPorts {
 public:
  static constexpr int kPorts = 3;

  explicit HostPrinterPorts(std::array<std::string, kPorts> configured_paths,
                            std::string device_stem = "/dev/lp");

  PrinterPort* Port(int number) override;

 private:
  std::array<std::string, kPorts> configured_;
  std::string device_stem_;
  std::array<std::unique_ptr<HostPrinterPort>, kPorts> ports_;
};

}  // namespace brambler
