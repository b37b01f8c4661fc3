/*
 * Hands out bytes one at a time from a buffer that Fill refills by poll and read, waiting in
 * slices so that a caught signal, the deadline and between_waits_ get their turn.
 */
#include "platform/fd_byte_reader.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

namespace brambler {

namespace {

// A signal that slips in just before poll() is still seen this soon.
constexpr int kSliceMs = 100;

}  // namespace

int FdByteReader::ReadByte(int timeout_ms) {
  using Clock = std::chrono::steady_clock;
  auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
  while (next_ == count_) {
    // Looked at only once the buffer is empty, so bytes already read are handed out before kEnd.
    if (ended_ || signals_.Caught() != 0) return kEnd;
    int wait = kSliceMs;
    if (timeout_ms >= 0) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
      if (left.count() <= 0) return kTimeout;
      // With 250 ms the slices are about 100, 100 and 50; a negative timeout_ms has no deadline.
      wait = std::min<int>(wait, static_cast<int>(left.count()));
    }
    Fill(wait);
    if (between_waits_) between_waits_();
  }
  return buffer_[static_cast<std::size_t>(next_++)];
}

void FdByteReader::Fill(int wait_ms) {
  pollfd ready{fd_, POLLIN, 0};
  int polled = ::poll(&ready, 1, wait_ms);
  if (polled == 0 || (polled < 0 && errno == EINTR)) return;
  if (polled < 0) {
    ended_ = true;
    return;
  }
  ssize_t n = ::read(fd_, buffer_.data(), buffer_.size());
  if (n > 0) {
    next_ = 0;
    count_ = static_cast<int>(n);
  } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
    ended_ = true;
  }
}

}  // namespace brambler
