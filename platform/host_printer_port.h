#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/printer_port.h"

namespace brambler {

// A printer port realised by a host path: a parallel-port or USB printer
// device, a named pipe to a spooler, or a plain file. The path is opened with
// the first channel, so a printer that is not ready shows then. A device
// is written byte by byte and its status lines read after each; a pipe or a
// file is written a line at a time.
class HostPrinterPort : public PrinterPort {
 public:
  // How long a pipe whose reader lags may keep a byte waiting.
  static constexpr int kPipeWaitMs = 2000;
  static constexpr std::size_t kLineBuffer = 512;

  explicit HostPrinterPort(std::string path) : path_(std::move(path)) {}
  ~HostPrinterPort() override;
  HostPrinterPort(const HostPrinterPort&) = delete;
  HostPrinterPort& operator=(const HostPrinterPort&) = delete;

  int Open(std::string_view title) override;
  int Send(std::uint8_t byte) override;
  int Close() override;

 private:
  enum class Kind { kFile, kPipe, kDevice };

  int OpenPath();
  int SendToDevice(std::uint8_t byte);
  int FlushLine();
  int WaitForPipe();

  std::string path_;
  Kind kind_ = Kind::kFile;
  int fd_ = -1;
  std::vector<std::uint8_t> line_;
};

}  // namespace brambler
