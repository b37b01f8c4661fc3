#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "platform/byte_files.h"

namespace brambler {

// Writes a file's full buffers on a second thread, in the order they were
// handed over, while the next ones are filled. A refused write is given back
// at the next hand-over or at Finish, with the place it was handed over
// from, and nothing after it is written.
class WriteBehind {
 public:
  struct Refusal {
    int code;
    int location;
  };

  // Fails with std::system_error where no thread can be had.
  WriteBehind(OutputFile& file, std::size_t buffer_size);
  ~WriteBehind();  // as Finish, with the refusal dropped
  WriteBehind(const WriteBehind&) = delete;
  WriteBehind& operator=(const WriteBehind&) = delete;

  // Takes the first size bytes of buffer and leaves a free buffer in its place.
  std::optional<Refusal> HandOver(std::unique_ptr<std::uint8_t[]>& buffer, std::size_t size,
                                  int location);
  // Everything handed over is written, or refused, on return.
  std::optional<Refusal> Finish();

 private:
  static constexpr std::size_t kSpareBuffers = 2;
  struct Pending {
    std::unique_ptr<std::uint8_t[]> buffer;
    std::size_t size;
    int location;
  };

  void Work();

  OutputFile& file_;  // the second thread's until Finish
  std::mutex mutex_;
  std::condition_variable handed_;
  std::condition_variable freed_;
  std::vector<Pending> pending_;  // oldest first
  std::vector<std::unique_ptr<std::uint8_t[]>> free_;
  std::optional<Refusal> refusal_;
  bool finishing_ = false;
  std::thread thread_;
};

}  // namespace brambler
