#pragma once

#include <termios.h>

namespace brambler {

// The terminal session of one run: what standard input and output are, the
// screen width, raw mode for keyboard lines, and putting everything back as
// it was found. Restore runs from the destructor and, should the process end
// through exit() instead, from an atexit handler; it is safe to call twice.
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

  void Restore();

 private:
  void SetMode(const termios& mode);
  void RestoreScreen();

  int in_fd_;
  int out_fd_;
  bool input_is_terminal_;
  bool output_is_terminal_;
  termios found_{};
  termios session_{};
  bool raw_ = false;
  bool restored_ = false;
  int resume_row_ = 0;
};

}  // namespace brambler
