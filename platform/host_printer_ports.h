#pragma once

#include <array>
#include <memory>
#include <string>

#include "platform/printer_port.h"
#include "platform/spooler_library.h"

namespace brambler {

class StopSignals;

// Printer ports 1 to 3 on Linux. Port n is what is configured for it (from
// BRAMBLER_LPT1..3; an empty text when unset): a queue of the print spooler
// ("cups:" for its default destination, "cups:QUEUE", "cups:QUEUE/INSTANCE")
// or a path. Unconfigured, it is the device stem followed by n - 1 (/dev/lp0,
// /dev/lp1, /dev/lp2) when that exists; else port 1 is the spooler's default
// destination, when it has one; else there is no port.
class HostPrinterPorts : public PrinterPorts {
 public:
  static constexpr int kPorts = 3;
  static constexpr std::string_view kSpoolerPrefix = "cups:";

  explicit HostPrinterPorts(std::array<std::string, kPorts> configured_paths,
                            std::string device_stem = "/dev/lp",
                            const char* spooler_library = SpoolerLibrary::kFile,
                            const StopSignals* stops = nullptr);

  PrinterPort* Port(int number) override;

 private:
  std::unique_ptr<PrinterPort> MakePort(int number);
  SpoolerLibrary& Spooler();

  std::array<std::string, kPorts> configured_;
  std::string device_stem_;
  const char* spooler_file_;
  const StopSignals* stops_;  // ends a wait for a pipe's reader
  // Loaded when a port first reaches the spooler; outlives the ports, which
  // come after it.
  std::unique_ptr<SpoolerLibrary> spooler_;
  std::array<std::unique_ptr<PrinterPort>, kPorts> ports_;
};

}  // namespace brambler
