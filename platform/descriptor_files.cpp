/*
 * Reads and writes open descriptors for the file classes and turns host errno values into the
 * system's error codes. Reading goes through ReadFilling, which gathers short reads into a full
 * block, and writing through WriteWaiting. Both are given the stop signals, so that one can end a
 * wait on a slow pipe.
 */
#include "platform/descriptor_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/fd_waits.h"
#include "platform/run_error.h"
#include "platform/stop_signals.h"

namespace brambler {
namespace {

// A pipe, a terminal or a socket can keep a reader waiting; a disk file
// never does.
bool CanWait(int fd) {
  struct stat info;
  // A descriptor that fstat cannot judge counts as one that can wait.
  return ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode);
}

}  // namespace

int HostErrorCode(int host_errno, int fallback) {
  switch (host_errno) {
    case EACCES:
    case EROFS:
    case EPERM:
      return errors::kDiskWriteProtect;
    case ENOSPC:
    case EFBIG:
      return errors::kDiskFull;
    case EMFILE:
    case ENFILE:
      return errors::kTooManyFiles;
    case EIO:
      return errors::kDiskMediaError;
    default:
      return fallback;
  }
}

long ReadFilling(int fd, std::uint8_t* buffer, std::size_t size, const StopSignals* stops,
                 bool can_wait) {
  std::size_t filled = 0;
  while (filled < size) {
    if (can_wait && stops != nullptr && !WaitReadable(fd, *stops)) break;
    const ssize_t got = ::read(fd, buffer + filled, size - filled);
    if (got == 0) break;
    if (got < 0) {
      // The code replaces the count, even when earlier passes have put bytes in the buffer.
      if (errno != EINTR) return -HostErrorCode(errno, errors::kDiskMediaError);
      if (stops != nullptr && stops->Caught() != 0) break;
      continue;
    }
    filled += static_cast<std::size_t>(got);
  }
  return static_cast<long>(filled);
}

DescriptorInput::DescriptorInput(int fd, Ownership ownership, const StopSignals* stops)
    : fd_(fd), ownership_(ownership), stops_(stops), can_wait_(CanWait(fd)) {}

DescriptorInput::~DescriptorInput() {
  if (ownership_ == Ownership::kOwned) ::close(fd_);
}

long DescriptorInput::Read(std::uint8_t* buffer, std::size_t size) {
  // A stop during a read gives a short count, perhaps 0 as at the end; the next Read then fails
  // here.
  if (stops_ != nullptr && stops_->Caught() != 0) return -errors::kDeviceIoError;
  return ReadFilling(fd_, buffer, size, stops_, can_wait_);
}

int DescriptorOutput::Write(const std::uint8_t* data, std::size_t size) {
  if (fd_ < 0) return fault_;
  const int failure = WriteWaiting(fd_, data, size, stops_);
  // EINTR from a stop has no code of its own and comes out as fault_.
  return failure == 0 ? 0 : HostErrorCode(failure, fault_);
}

int DescriptorOutput::Close() {
  if (fd_ < 0) return 0;
  const int fd = fd_;
  // Cleared before closing, so the destructor's Close after an explicit one does nothing.
  fd_ = -1;
  if (ownership_ == Ownership::kBorrowed) return 0;
  return ::close(fd) == 0 ? 0 : HostErrorCode(errno, fault_);
}

}  // namespace brambler
