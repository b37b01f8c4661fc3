#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/byte_files.h"

namespace brambler {

class StopSignals;

// The system's error code for a host errno; fallback for one without its own.
int HostErrorCode(int host_errno, int fallback);

// Reads fd until size bytes or its end; gives the count, or minus the
// system's code of a failure. A read that a caught stop signal interrupted
// ends with what it has; where fd can keep a reader waiting, so does a wait
// during which one comes.
long ReadFilling(int fd, std::uint8_t* buffer, std::size_t size, const StopSignals* stops,
                 bool can_wait);

// Whether the file's end closes its descriptor: the standard streams stay
// open for the process.
enum class Ownership { kOwned, kBorrowed };

// An open descriptor read to its end. Each block read is where a caught stop
// signal ends the reading of a long line.
class DescriptorInput : public InputFile {
 public:
  DescriptorInput(int fd, Ownership ownership, const StopSignals* stops);
  ~DescriptorInput() override;
  DescriptorInput(const DescriptorInput&) = delete;
  DescriptorInput& operator=(const DescriptorInput&) = delete;

  long Read(std::uint8_t* buffer, std::size_t size) override;

 private:
  int fd_;
  Ownership ownership_;
  const StopSignals* stops_;
  bool can_wait_;
};

// An open descriptor written to; a write waits for a slow reader until a stop
// signal. fault is the code of a refusal that has no code of its own: a disk
// fault for a drive's file, a device's for a path's.
class DescriptorOutput : public OutputFile {
 public:
  DescriptorOutput(int fd, Ownership ownership, int fault, const StopSignals* stops)
      : fd_(fd), ownership_(ownership), fault_(fault), stops_(stops) {}
  ~DescriptorOutput() override { Close(); }
  DescriptorOutput(const DescriptorOutput&) = delete;
  DescriptorOutput& operator=(const DescriptorOutput&) = delete;

  int Write(const std::uint8_t* data, std::size_t size) override;
  int Close() override;

 private:
  int fd_;
  Ownership ownership_;
  int fault_;
  const StopSignals* stops_;
};

}  // namespace brambler
