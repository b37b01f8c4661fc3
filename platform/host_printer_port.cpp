#include "platform/host_printer_port.h"

#include <fcntl.h>
#include <linux/lp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/control_bytes.h"
#include "platform/printer_status.h"

namespace brambler {

HostPrinterPort::~HostPrinterPort() {
  if (fd_ < 0) return;
  FlushLine();
  ::close(fd_);
}

int HostPrinterPort::Open(std::string_view) { return fd_ < 0 ? OpenPath() : kPrinterReady; }

int HostPrinterPort::Close() { return fd_ < 0 ? kPrinterReady : FlushLine(); }

int HostPrinterPort::Send(std::uint8_t byte) {
  if (fd_ < 0) {
    int status = OpenPath();
    if (status != kPrinterReady) return status;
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
  if (fd_ < 0) return PrinterStatusFromErrno(errno);
  if (kind_ == Kind::kDevice) {
    // A device's own driver decides how long a byte may wait for the printer.
    ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
  }
  return kPrinterReady;
}

int HostPrinterPort::SendToDevice(std::uint8_t byte) {
  ssize_t n = ::write(fd_, &byte, 1);
  if (n < 0) return PrinterStatusFromErrno(errno);
  if (n == 0) return errors::kDeviceTimeout;
  int lines = 0;
  // Devices other than a parallel port have no status lines to read.
  if (::ioctl(fd_, LPGETSTATUS, &lines) != 0) return kPrinterReady;
  return PrinterStatusFromLines(lines);
}

int HostPrinterPort::FlushLine() {
  std::size_t sent = 0;
  int status = kPrinterReady;
  while (status == kPrinterReady && sent < line_.size()) {
    ssize_t n = ::write(fd_, line_.data() + sent, line_.size() - sent);
    if (n > 0) {
      sent += static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EAGAIN && kind_ == Kind::kPipe) {
      status = WaitForPipe();
    } else {
      status = PrinterStatusFromErrno(n < 0 ? errno : EIO);
    }
  }
  line_.clear();
  return status;
}

int HostPrinterPort::WaitForPipe() {
  pollfd writable{fd_, POLLOUT, 0};
  int polled = ::poll(&writable, 1, kPipeWaitMs);
  if (polled == 0) return errors::kDeviceTimeout;
  if (polled < 0) return PrinterStatusFromErrno(errno);
  return kPrinterReady;
}

}  // namespace brambler
