#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "platform/byte_files.h"

namespace brambler {

// An input file held in memory for tests. It records the size asked for by
// every Read, so a test can see how the file is read, and can hand out short
// pieces or fail like a disk.
class FakeInputFile : public InputFile {
 public:
  explicit FakeInputFile(std::string bytes) : bytes_(std::move(bytes)) {}

  long Read(std::uint8_t* buffer, std::size_t size) override {
    read_sizes_.push_back(size);
    if (fault_code_ != 0 && read_sizes_.size() > reads_before_fault_) return -fault_code_;
    const std::size_t count = std::min({size, bytes_.size() - position_, piece_limit_});
    std::memcpy(buffer, bytes_.data() + position_, count);
    position_ += count;
    return static_cast<long>(count);
  }

  // Every Read from the (reads + 1)-th on gives minus code (70, 71 or 72).
  void FailAfter(std::size_t reads, int code) {
    reads_before_fault_ = reads;
    fault_code_ = code;
  }
  // No Read gives more than limit bytes, as a pipe or a slow device may.
  void LimitPieces(std::size_t limit) { piece_limit_ = limit; }

  const std::vector<std::size_t>& ReadSizes() const { return read_sizes_; }
  std::size_t BytesHandedOut() const { return position_; }

 private:
  std::string bytes_;
  std::size_t position_ = 0;
  std::size_t piece_limit_ = static_cast<std::size_t>(-1);
  std::size_t reads_before_fault_ = 0;
  int fault_code_ = 0;
  std::vector<std::size_t> read_sizes_;
};

}  // namespace brambler
