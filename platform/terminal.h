#pragma once

#include <termios.h>

#include <csignal>
#include <functional>

namespace brambler {

// The terminal session of one run: what standard input and output are, the
// screen width, raw mode for keyboard lines, and putting everything back as
// it was found. Restore runs from the destructor and, should the process end
// through exit() instead, from an atexit handler; it is safe to call twice.
// Job control is followed: SIGTSTP restores the terminal as at the end and
// then stops the process; SIGCONT sets the mode up again. What the view must
// do about a resumed or resized terminal is handed to it by HandleChanges.
class Terminal {
 public:
  static constexpr int kUnknownRows = 25;

  explicit Terminal(int in_fd = 0, int out_fd = 1);
  ~Terminal();
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  bool InputIsTerminal() const { return input_is_terminal_; }
  bool OutputIsTerminal() const { return output_is_terminal_; }
  int InputFd() const { return in_fd_; }
  int OutputFd() const { return out_fd_; }
  // 80 columns; 40 on a terminal narrower than 80; 80 when not a terminal.
  int Width() const;
  int Rows() const;

  void EnterRaw();
  void LeaveRaw();

  // The screen view has drawn on the terminal: at the end, reset the scroll
  // region and autowrap, show the cursor and put it on this terminal row
  // (from 1; a row below the last scrolls the terminal by one).
  void SetResumeRow(int row) { resume_row_ = row; }
  // Text has reached this row since the last SetResumeRow.
  void RaiseResumeRow(int row) {
    if (row > resume_row_) resume_row_ = row;
  }

  void Restore();

  // Called with whether the size changed, once for every batch of
  // SIGWINCH and SIGCONT: the screen view redraws.
  using ChangeHandler = std::function<void(bool resized)>;
  void OnChange(ChangeHandler handler) { on_change_ = std::move(handler); }
  // Hands a resize or a resumption noted since the last call to the handler;
  // called wherever the terminal is drawn on or waited for.
  void HandleChanges();

  // From the signal handlers only: no allocation, only safe calls.
  void SuspendFromSignal();
  void ResumeFromSignal();

 private:
  void SetMode(const termios& mode);
  void RestoreScreen();
  void InstallJobControl();
  void RemoveJobControl();

  int in_fd_;
  int out_fd_;
  bool input_is_terminal_;
  bool output_is_terminal_;
  termios found_{};
  termios session_{};
  termios current_{};  // the mode to set up again after a stop
  bool raw_ = false;
  bool restored_ = false;
  int resume_row_ = 0;
  ChangeHandler on_change_;
  bool job_control_ = false;
  static constexpr int kJobSignalCount = 3;  // stop, continue, resize
  struct sigaction previous_[kJobSignalCount];
};

}  // namespace brambler
