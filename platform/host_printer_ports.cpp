/*
 * Picks what stands behind each printer port and builds it on first use. Port checks the number
 * and keeps what MakePort builds; MakePort goes by the configured text first, then by a device
 * that exists, and for port 1 alone falls back on the spooler. Ports that need the spooler share
 * one library object.
 */
#include "platform/host_printer_ports.h"

#include <unistd.h>

#include <utility>

#include "platform/host_printer_port.h"
#include "platform/spooler_port.h"

namespace brambler {

HostPrinterPorts::HostPrinterPorts(std::array<std::string, kPorts> configured_paths,
                                   std::string device_stem, const char* spooler_library,
                                   const StopSignals* stops)
    : configured_(std::move(configured_paths)),
      device_stem_(std::move(device_stem)),
      spooler_file_(spooler_library),
      stops_(stops) {}

PrinterPort* HostPrinterPorts::Port(int number) {
  if (number < 1 || number > kPorts) return nullptr;
  auto& port = ports_[static_cast<std::size_t>(number - 1)];
  // One object per port, so that every channel opened on it shares it.
  if (!port) port = MakePort(number);
  // A null from MakePort leaves the slot empty, so the next call looks again and can find a device
  // that has appeared since.
  return port.get();
}

std::unique_ptr<PrinterPort> HostPrinterPorts::MakePort(int number) {
  const std::string& configured = configured_[static_cast<std::size_t>(number - 1)];
  if (configured.starts_with(kSpoolerPrefix)) {
    return std::make_unique<SpoolerPort>(Spooler(), configured.substr(kSpoolerPrefix.size()),
                                         SpoolerPort::Named::kByUser, stops_);
  }
  // A configured path is taken without a look at whether it exists, unlike the device below.
  if (!configured.empty()) return std::make_unique<HostPrinterPort>(configured, stops_);
  std::string device = device_stem_ + std::to_string(number - 1);
  if (::access(device.c_str(), F_OK) == 0) return std::make_unique<HostPrinterPort>(device, stops_);
  if (number != 1) return nullptr;
  return std::make_unique<SpoolerPort>(Spooler(), "", SpoolerPort::Named::kInPlaceOfADevice,
                                       stops_);
}

SpoolerLibrary& HostPrinterPorts::Spooler() {
  if (!spooler_) spooler_ = std::make_unique<SpoolerLibrary>(spooler_file_);
  return *spooler_;
}

}  // namespace brambler
