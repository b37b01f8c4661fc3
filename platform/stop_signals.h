#pragma once

#include <csignal>

namespace brambler {

// SIGTERM, SIGHUP and SIGINT only note that they came; the run looks at the
// note once per source line and the keys while they wait, and then ends as a
// break does. SIGPIPE is ignored, so a closed pipe is a failed write.
class StopSignals {
 public:
  StopSignals();
  ~StopSignals();
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  // The signal that came, or 0.
  int Caught() const;
  // After the run has ended cleanly: end the process by the signal that came,
  // so that the shell sees how it ended. Returns when none came.
  void ReraiseIfCaught();

 private:
  struct sigaction previous_[3];
  struct sigaction previous_pipe_;
};

}  // namespace brambler
