#include "platform/terminal.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <iterator>
#include <string>

namespace brambler {

namespace {

constexpr int kFullWidth = 80;
constexpr int kNarrowWidth = 40;

// The session to restore when the process ends through exit() rather than
// through the destructor, and the one the job-control handlers act on: the
// process-wide records this needs.
Terminal* active_session = nullptr;
bool restore_at_exit_registered = false;
volatile std::sig_atomic_t resized = 0;
volatile std::sig_atomic_t resumed = 0;

constexpr int kJobSignals[] = {SIGTSTP, SIGCONT, SIGWINCH};

extern "C" void OnJobSignal(int number) {
  const int saved_errno = errno;
  if (number == SIGWINCH) resized = 1;
  if (number == SIGCONT) resumed = 1;
  if (active_session != nullptr) {
    if (number == SIGTSTP) active_session->SuspendFromSignal();
    if (number == SIGCONT) active_session->ResumeFromSignal();
  }
  errno = saved_errno;
}

// Signal-safe: digits into a fixed buffer, written at once.
void WriteSequence(int fd, const char* head, int number, const char* tail) {
  char bytes[64];
  std::size_t used = 0;
  for (const char* c = head; *c != '\0' && used < sizeof bytes; ++c) bytes[used++] = *c;
  if (number > 0) {
    char digits[12];
    int count = 0;
    for (int n = number; n > 0 && count < 12; n /= 10) {
      digits[count++] = static_cast<char>('0' + n % 10);
    }
    while (count > 0 && used < sizeof bytes) bytes[used++] = digits[--count];
  }
  for (const char* c = tail; *c != '\0' && used < sizeof bytes; ++c) bytes[used++] = *c;
  while (used > 0) {
    const ssize_t n = ::write(fd, bytes, used);
    if (n < 0 && errno == EINTR) continue;
    return;
  }
}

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
  if (input_is_terminal_ || output_is_terminal_) InstallJobControl();
}

Terminal::~Terminal() {
  Restore();
  if (active_session == this) active_session = nullptr;
}

void Terminal::InstallJobControl() {
  struct sigaction note {};
  note.sa_handler = OnJobSignal;
  sigemptyset(&note.sa_mask);
  for (int number : kJobSignals) sigaddset(&note.sa_mask, number);
  // A write or a wait cut short by a resize simply goes on.
  note.sa_flags = SA_RESTART;
  static_assert(std::size(kJobSignals) == kJobSignalCount);
  for (int i = 0; i < kJobSignalCount; ++i) sigaction(kJobSignals[i], &note, &previous_[i]);
  job_control_ = true;
}

void Terminal::RemoveJobControl() {
  if (!job_control_) return;
  for (int i = 0; i < kJobSignalCount; ++i) sigaction(kJobSignals[i], &previous_[i], nullptr);
  job_control_ = false;
}

void Terminal::HandleChanges() {
  if (resized == 0 && resumed == 0) return;
  const bool size_changed = resized != 0;
  resized = 0;
  resumed = 0;
  if (on_change_ && !restored_) on_change_(size_changed);
}

void Terminal::SuspendFromSignal() {
  if (restored_) return;
  if (input_is_terminal_) ::tcsetattr(in_fd_, TCSADRAIN, &found_);
  if (output_is_terminal_ && resume_row_ >= 1) {
    // As at the end: the shell goes on below what was shown.
    const int rows = Rows();
    if (resume_row_ <= rows) {
      WriteSequence(out_fd_, "\x1b[r\x1b[?7h\x1b[?25h\x1b[", resume_row_, ";1H");
    } else {
      WriteSequence(out_fd_, "\x1b[r\x1b[?7h\x1b[?25h\x1b[", rows, ";1H\r\n");
    }
  }
  struct sigaction stop {};
  stop.sa_handler = SIG_DFL;
  sigemptyset(&stop.sa_mask);
  struct sigaction ours {};
  sigaction(SIGTSTP, &stop, &ours);
  sigset_t unblock;
  sigemptyset(&unblock);
  sigaddset(&unblock, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &unblock, nullptr);
  ::raise(SIGTSTP);
  // Continued: SIGCONT has set the mode up again.
  sigaction(SIGTSTP, &ours, nullptr);
}

void Terminal::ResumeFromSignal() {
  if (restored_) return;
  if (input_is_terminal_) ::tcsetattr(in_fd_, TCSADRAIN, &current_);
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
  current_ = mode;
  // TCSADRAIN, not TCSAFLUSH: keys typed ahead stay for the next line.
  while (::tcsetattr(in_fd_, TCSADRAIN, &mode) != 0 && errno == EINTR) {
  }
}

void Terminal::Restore() {
  if (restored_) return;
  restored_ = true;
  RemoveJobControl();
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
