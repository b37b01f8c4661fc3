#pragma once

#include <cstdint>

namespace brambler {

// One printer port of the machine. Send hands a byte to the printer and tests
// the port's status: 0 when all is well, else 27 (paper out with error),
// 25 (error) or 24 (time-out).
class PrinterPort {
 public:
  virtual ~PrinterPort() = default;
  virtual int Send(std::uint8_t byte) = 0;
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
