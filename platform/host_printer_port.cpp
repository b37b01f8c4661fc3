#include "platform/host_printer_port.h"

#include <fcntl.h>
#include <linux/lp.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/control_bytes.h"
#include "platform/fd_waits.h"
#include "platform/printer_status.h"

namespace brambler {

HostPrinterPort::~HostPrinterPort() {
  if (fd_ < 0) return;
  FlushLine();
  ::close(fd_);
}

int HostPrinterPort::Open(std::string_view) {
  if (fd_ >= 0) return kPrinterReady;
  switch (OpenPath()) {
    case ENOENT:
    case ENOTDIR:
    case EISDIR:
    case ELOOP:
    case ENAMETOOLONG:
    case EACCES:
    case EPERM:
    case EROFS:
    case ENODEV:
      return errors::kDeviceUnavailable;
    default:
      // Open, or not ready yet: that shows at the first byte.
      return kPrinterReady;
  }
}

int HostPrinterPort::Close() { return fd_ < 0 ? kPrinterReady : FlushLine(); }

int HostPrinterPort::Send(std::uint8_t byte) {
  if (fd_ < 0) {
    if (const int failure = OpenPath()) return PrinterStatusFromErrno(failure);
  }
  if (kind_ == Kind::kDevice) return SendToDevice(byte);
  line_.push_back(byte);
  if (byte == kLineFeed || byte == kFormFeed || line_.size() >= kLineBuffer) return FlushLine();
  return kPrinterReady;
}

int HostPrinterPort::OpenPath() {
  struct stat found {};
  bool exists = ::stat(path_.c_str(), &found) == 0;
  // Never wait in open(): a pipe without a reader, or a device that waits
  // for a carrier, is a printer that is not ready.
  int flags = O_WRONLY | O_CLOEXEC | O_NONBLOCK;
  if (exists && S_ISFIFO(found.st_mode)) {
    kind_ = Kind::kPipe;
  } else if (exists && S_ISCHR(found.st_mode)) {
    kind_ = Kind::kDevice;
  } else {
    kind_ = Kind::kFile;
    flags = O_WRONLY | O_CLOEXEC | O_APPEND | O_CREAT;
  }
  fd_ = ::open(path_.c_str(), flags, 0666);
  if (fd_ < 0) return errno;
  if (kind_ == Kind::kDevice) {
    // A device's own driver decides how long a byte may wait for the printer.
    ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
  }
  return 0;
}

std::optional<FileIdentity> HostPrinterPort::HostFile() const {
  struct stat found {};
  if (::stat(path_.c_str(), &found) != 0) return std::nullopt;
  return IdentityOf(found);
}

int HostPrinterPort::SendToDevice(std::uint8_t byte) {
  if (const int failure = WriteWaiting(fd_, &byte, 1, stops_)) {
    return PrinterStatusFromErrno(failure);
  }
  int lines = 0;
  // Devices other than a parallel port have no status lines to read.
  if (::ioctl(fd_, LPGETSTATUS, &lines) != 0) return kPrinterReady;
  return PrinterStatusFromLines(lines);
}

int HostPrinterPort::FlushLine() {
  const int failure = WriteWaiting(fd_, line_.data(), line_.size(), stops_);
  line_.clear();
  return failure == 0 ? kPrinterReady : PrinterStatusFromErrno(failure);
}

}  // namespace brambler
