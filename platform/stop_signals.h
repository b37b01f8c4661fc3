#pragma once

#include <csignal>

namespace brambler {

// Thrown by a long loop that finds a stop signal caught: the run ends as
// after a break, with every channel closed.
struct StopRequest {};

// SIGTERM, SIGHUP, SIGINT and SIGQUIT only note that they came; every long
// loop (the lines of a file, the symbols of a report, the blocks of one long
// line) and every wait (for a key, for a pipe's reader) looks at the note,
// and the run then ends as a break does. SIGPIPE is ignored, so a closed pipe
// is a failed write, and so is SIGXFSZ, so a write beyond the file size limit
// fails as a full disk does.
class StopSignals {
 public:
  StopSignals();
  ~StopSignals();
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  // The signal that came, or 0.
  int Caught() const;
  // Throws StopRequest when a stop signal came.
  void ThrowIfCaught() const {
    if (Caught() != 0) throw StopRequest{};
  }
  // After the run has ended cleanly: end the process by the signal that came,
  // so that the shell sees how it ended. Returns when none came.
  void ReraiseIfCaught();

 private:
  static constexpr int kNoted = 4;
  static constexpr int kIgnored = 2;
  struct sigaction previous_noted_[kNoted];
  struct sigaction previous_ignored_[kIgnored];
};

}  // namespace brambler
