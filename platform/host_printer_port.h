#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/printer_port.h"

namespace brambler {

class StopSignals;

// A printer port realised by a host path: a parallel-port or USB printer
// device, a named pipe to a spooler, or a plain file. The path is opened with
// the first channel: a path that cannot be reached refuses the channel, while
// a printer that is not ready (a pipe nobody has opened) shows only at the
// first byte, as a printer that is switched off does. A device is written
// byte by byte and its status lines read after each; a pipe or a file is
// written a line at a time, and a pipe's reader may take as long as it
// likes, until a stop signal comes.
class HostPrinterPort : public PrinterPort {
 public:
  static constexpr std::size_t kLineBuffer = 512;

  explicit HostPrinterPort(std::string path, const StopSignals* stops = nullptr)
      : path_(std::move(path)), stops_(stops) {}
  ~HostPrinterPort() override;
  HostPrinterPort(const HostPrinterPort&) = delete;
  HostPrinterPort& operator=(const HostPrinterPort&) = delete;

  int Open(std::string_view title) override;
  int Send(std::uint8_t byte) override;
  int Close() override;
  std::optional<FileIdentity> HostFile() const override;

 private:
  enum class Kind { kFile, kPipe, kDevice };

  // 0, or the errno of the failed open().
  int OpenPath();
  int SendToDevice(std::uint8_t byte);
  int FlushLine();

  std::string path_;
  const StopSignals* stops_;
  Kind kind_ = Kind::kFile;
  int fd_ = -1;
  std::vector<std::uint8_t> line_;
};

}  // namespace brambler
