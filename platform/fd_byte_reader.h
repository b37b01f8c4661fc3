#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <utility>

#include "platform/key_decoder.h"
#include "platform/stop_signals.h"

namespace brambler {

// Bytes from a file descriptor for the key decoder, read as they come, with
// a time limit, and ended by the end of the input or a caught stop signal.
class FdByteReader : public ByteReader {
 public:
  // between_waits runs after every slice of a wait, so what a signal noted
  // is acted on while no key comes.
  FdByteReader(int fd, const StopSignals& signals, std::function<void()> between_waits = nullptr)
      : fd_(fd), signals_(signals), between_waits_(std::move(between_waits)) {}

  int ReadByte(int timeout_ms) override;

 private:
  void Fill(int wait_ms);

  int fd_;
  const StopSignals& signals_;
  std::function<void()> between_waits_;
  std::array<std::uint8_t, 256> buffer_{};
  int next_ = 0;
  int count_ = 0;
  bool ended_ = false;
};

}  // namespace brambler
