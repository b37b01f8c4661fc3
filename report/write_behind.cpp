/*
 * Passes buffers between the filling thread and the writing one through two lists under one mutex:
 * pending_ holds full buffers, free_ spare ones. HandOver moves a buffer into pending_ and takes
 * one from free_; Work writes it and puts it back.
 */
#include "report/write_behind.h"

#include <utility>

namespace brambler {

WriteBehind::WriteBehind(OutputFile& file, std::size_t buffer_size) : file_(file) {
  for (std::size_t i = 0; i < kSpareBuffers; ++i) {
    free_.push_back(std::make_unique_for_overwrite<std::uint8_t[]>(buffer_size));
  }
  pending_.reserve(kSpareBuffers + 1);
  thread_ = std::thread([this] { Work(); });
}

WriteBehind::~WriteBehind() { Finish(); }

std::optional<WriteBehind::Refusal> WriteBehind::HandOver(std::unique_ptr<std::uint8_t[]>& buffer,
                                                          std::size_t size, int location) {
  std::unique_lock lock(mutex_);
  if (refusal_) return refusal_;
  // Blocks while both spare buffers are queued or being written, which bounds the memory in use.
  freed_.wait(lock, [&] { return !free_.empty(); });
  pending_.push_back({std::move(buffer), size, location});
  buffer = std::move(free_.back());
  free_.pop_back();
  handed_.notify_one();
  return std::nullopt;
}

std::optional<WriteBehind::Refusal> WriteBehind::Finish() {
  if (thread_.joinable()) {
    {
      std::lock_guard lock(mutex_);
      finishing_ = true;
    }
    handed_.notify_one();
    thread_.join();
  }
  // The thread has been joined, so no lock is needed, and a second Finish gives the same answer.
  return refusal_;
}

void WriteBehind::Work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    handed_.wait(lock, [&] { return finishing_ || !pending_.empty(); });
    // Empty here means finishing_ is set, so buffers still queued at Finish are written first.
    if (pending_.empty()) return;
    Pending next = std::move(pending_.front());
    pending_.erase(pending_.begin());
    // After a refusal buffers still go back to free_, unwritten, so that a waiting HandOver wakes
    // up.
    if (!refusal_) {
      lock.unlock();
      const int status = file_.Write(next.buffer.get(), next.size);
      lock.lock();
      if (status != 0) refusal_ = Refusal{status, next.location};
    }
    free_.push_back(std::move(next.buffer));
    freed_.notify_one();
  }
}

}  // namespace brambler
