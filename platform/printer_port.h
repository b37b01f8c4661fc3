#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/file_identity.h"

namespace brambler {

// One printer port of the machine. Each call gives the port's status: 0 when
// all is well, else 27 (paper out with error), 25 (error), 24 (time-out) or
// 68 (the printer is not there).
class PrinterPort {
 public:
  virtual ~PrinterPort() = default;
  // A channel is opened on the port: the printer is made ready for a job,
  // known by title where the printer keeps a queue.
  virtual int Open(std::string_view title) = 0;
  // Hands a byte to the printer and tests the port's status.
  virtual int Send(std::uint8_t byte) = 0;
  // The channel is closed: what was handed in is printed.
  virtual int Close() = 0;
  // The host file the port writes into, when it is a file that exists.
  virtual std::optional<FileIdentity> HostFile() const { return std::nullopt; }
};

// The printer ports 1 to 3 that the machine has.
class PrinterPorts {
 public:
  virtual ~PrinterPorts() = default;
  // The port, or nullptr when the machine has no such port. The port lives
  // as long as this object.
  virtual PrinterPort* Port(int number) = 0;
};

}  // namespace brambler
