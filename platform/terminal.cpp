#include "platform/terminal.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

namespace brambler {

namespace {

constexpr int kFullWidth = 80;
constexpr int kNarrowWidth = 40;

// The session to restore when the process ends through exit() rather than
// through the destructor: the one process-wide record this needs.
Terminal* active_session = nullptr;
bool restore_at_exit_registered = false;

void RestoreActiveSession() {
  if (active_session != nullptr) active_session->Restore();
}

void WriteAll(int fd, const std::string& bytes) {
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + sent, bytes.size() - sent);
    if (n > 0) {
      sent += static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      return;
    }
  }
}

}  // namespace

Terminal::Terminal(int in_fd, int out_fd)
    : in_fd_(in_fd),
      out_fd_(out_fd),
      input_is_terminal_(::isatty(in_fd) == 1),
      output_is_terminal_(::isatty(out_fd) == 1) {
  if (input_is_terminal_ && ::tcgetattr(in_fd_, &found_) != 0) input_is_terminal_ = false;
  if (input_is_terminal_) {
    // Keys typed while files are processed must not be echoed into the
    // screen that the view keeps in step with its model.
    session_ = found_;
    session_.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL);
    SetMode(session_);
  }
  if (!restore_at_exit_registered) {
    restore_at_exit_registered = std::atexit(RestoreActiveSession) == 0;
  }
  active_session = this;
}

Terminal::~Terminal() {
  Restore();
  if (active_session == this) active_session = nullptr;
}

int Terminal::Width() const {
  if (!output_is_terminal_) return kFullWidth;
  winsize size{};
  if (::ioctl(out_fd_, TIOCGWINSZ, &size) != 0 || size.ws_col == 0) return kFullWidth;
  return size.ws_col < kFullWidth ? kNarrowWidth : kFullWidth;
}

int Terminal::Rows() const {
  winsize size{};
  if (!output_is_terminal_ || ::ioctl(out_fd_, TIOCGWINSZ, &size) != 0 || size.ws_row == 0) {
    return kUnknownRows;
  }
  return size.ws_row;
}

void Terminal::EnterRaw() {
  if (!input_is_terminal_ || raw_ || restored_) return;
  termios raw = session_;
  raw.c_iflag &= ~static_cast<tcflag_t>(BRKINT | ICRNL | INPCK | ISTRIP | IXON);
  raw.c_cflag |= CS8;
  // ISIG off: Ctrl-C arrives as byte 3 and is the keyboard line's break.
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | IEXTEN | ISIG);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  SetMode(raw);
  raw_ = true;
}

void Terminal::LeaveRaw() {
  if (!raw_) return;
  SetMode(session_);
  raw_ = false;
}

void Terminal::SetMode(const termios& mode) {
  // TCSADRAIN, not TCSAFLUSH: keys typed ahead stay for the next line.
  while (::tcsetattr(in_fd_, TCSADRAIN, &mode) != 0 && errno == EINTR) {
  }
}

void Terminal::Restore() {
  if (restored_) return;
  restored_ = true;
  if (input_is_terminal_) SetMode(found_);
  raw_ = false;
  RestoreScreen();
}

void Terminal::RestoreScreen() {
  if (!output_is_terminal_ || resume_row_ < 1) return;
  int rows = Rows();
  // Resetting the scroll region homes the cursor, so the placement follows it.
  std::string bytes = "\x1b[r\x1b[?7h\x1b[?25h";
  if (resume_row_ <= rows) {
    bytes += "\x1b[" + std::to_string(resume_row_) + ";1H";
  } else {
    bytes += "\x1b[" + std::to_string(rows) + ";1H\r\n";
  }
  WriteAll(out_fd_, bytes);
}

}  // namespace brambler
