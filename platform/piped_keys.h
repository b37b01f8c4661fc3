#pragma once

#include <array>
#include <cstdint>

#include "platform/key_source.h"
#include "platform/stop_signals.h"

namespace brambler {

// Keys from a standard input that is not a terminal: each byte is one key
// code, except that LF, or CR LF, is Enter. The end of the input, and a
// caught stop signal, give a break.
class PipedKeys : public KeySource {
 public:
  PipedKeys(int fd, const StopSignals& signals) : fd_(fd), signals_(signals) {}

  int NextKey() override;
  bool Live() const override { return false; }

 private:
  int NextByte();

  int fd_;
  const StopSignals& signals_;
  std::array<std::uint8_t, 4096> buffer_{};
  int next_ = 0;
  int count_ = 0;
  bool ended_ = false;
  bool after_return_ = false;
};

}  // namespace brambler
