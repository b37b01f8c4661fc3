#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/byte_files.h"

namespace brambler {

// A host output file for tests. What it receives lives in a shared record,
// so a test can read it after the file has been handed over and destroyed.
class FakeOutputFile : public OutputFile {
 public:
  struct Record {
    std::string bytes;
    std::vector<std::size_t> write_sizes;  // one entry per Write call
    bool closed = false;
    int writes_after_close = 0;
  };

  FakeOutputFile() : record_(std::make_shared<Record>()) {}

  std::shared_ptr<const Record> Contents() const { return record_; }

  // The disk takes this many bytes in all; a Write that would pass them
  // keeps what fits and fails with code (61 for a full disk).
  void FailAfter(std::size_t bytes, int code) {
    capacity_ = bytes;
    write_code_ = code;
  }
  void FailClose(int code) { close_code_ = code; }

  int Write(const std::uint8_t* data, std::size_t size) override {
    if (record_->closed) ++record_->writes_after_close;
    record_->write_sizes.push_back(size);
    std::size_t room = capacity_ - std::min(capacity_, record_->bytes.size());
    bool fits = write_code_ == 0 || size <= room;
    record_->bytes.append(reinterpret_cast<const char*>(data), fits ? size : room);
    return fits ? 0 : write_code_;
  }

  int Close() override {
    record_->closed = true;
    return close_code_;
  }

 private:
  std::shared_ptr<Record> record_;
  std::size_t capacity_ = 0;
  int write_code_ = 0;
  int close_code_ = 0;
};

}  // namespace brambler
