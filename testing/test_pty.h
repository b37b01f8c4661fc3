#pragma once

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <string>

namespace brambler {

// A pseudo terminal for tests: the code under test uses the slave side, the
// test reads what reached the "screen" from the master side.
class TestPty {
 public:
  TestPty(int rows, int columns) {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
    slave_ = ::open(ptsname(master_), O_RDWR | O_NOCTTY);
    Resize(rows, columns);
  }
  ~TestPty() {
    if (slave_ >= 0) ::close(slave_);
    if (master_ >= 0) ::close(master_);
  }

  bool Ok() const { return slave_ >= 0; }
  int Slave() const { return slave_; }
  int Master() const { return master_; }

  void Resize(int rows, int columns) {
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(columns);
    ::ioctl(master_, TIOCSWINSZ, &size);
  }

  // Types keys at the terminal.
  void Type(const std::string& bytes) {
    if (::write(master_, bytes.data(), bytes.size()) < 0) return;
  }

  // Everything the terminal has shown so far.
  std::string Drain() {
    std::string out;
    char buffer[4096];
    pollfd ready{master_, POLLIN, 0};
    while (::poll(&ready, 1, 50) > 0) {
      ssize_t n = ::read(master_, buffer, sizeof buffer);
      if (n <= 0) break;
      out.append(buffer, static_cast<std::size_t>(n));
    }
    return out;
  }

 private:
  int master_ = -1;
  int slave_ = -1;
};

}  // namespace brambler
