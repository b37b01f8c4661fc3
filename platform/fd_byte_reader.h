#pragma once

#include <array>
#include <cstdint>

#include "platform/key_decoder.h"
#include "platform/stop_signals.h"

namespace brambler {

// Bytes from a file descriptor for the key decoder, read as they come, with
// a time limit, and ended by the end of the input or a caught stop signal.
class FdByteReader : public ByteReader {
 public:
  FdByteReader(int fd, const StopSignals& signals) : fd_(fd), signals_(signals) {}

  int ReadByte(int timeout_ms) override;

 private:
  void Fill(int wait_ms);

  int fd_;
  const StopSignals& signals_;
  std::array<std::uint8_t, 256> buffer_{};
  int next_ = 0;
  int count_ = 0;
  bool ended_ = false;
};

}  // namespace brambler
