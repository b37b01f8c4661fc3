#include "platform/host_printer_ports.h"

#include <unistd.h>

#include <utility>

namespace brambler {

HostPrinterPorts::HostPrinterPorts(std::array<std::string, kPorts> configured_paths,
                                   std::string device_stem)
    : configured_(std::move(configured_paths)), device_stem_(std::move(device_stem)) {}

PrinterPort* HostPrinterPorts::Port(int number) {
  if (number < 1 || number > kPorts) return nullptr;
  auto& port = ports_[static_cast<std::size_t>(number - 1)];
  if (port) return port.get();
  std::string path = configured_[static_cast<std::size_t>(number - 1)];
  if (path.empty()) {
    std::string device = device_stem_ + std::to_string(number - 1);
    if (::access(device.c_str(), F_OK) != 0) return nullptr;
    path = device;
  }
  // One object per port, so that every channel opened on it shares it.
  port = std::make_unique<HostPrinterPort>(std::move(path));
  return port.get();
}

}  // namespace brambler
