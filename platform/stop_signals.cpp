#include "platform/stop_signals.h"

#include <sys/resource.h>

#include <iterator>

namespace brambler {

namespace {

constexpr int kStopSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};
constexpr int kIgnoredSignals[] = {SIGPIPE, SIGXFSZ};

// Set by the handler, so it has to be process-wide; nothing else may be.
volatile std::sig_atomic_t caught_signal = 0;

extern "C" void NoteSignal(int number) {
  if (caught_signal == 0) caught_signal = number;
}

}  // namespace

StopSignals::StopSignals() {
  struct sigaction note {};
  note.sa_handler = NoteSignal;
  sigemptyset(&note.sa_mask);
  // No SA_RESTART: a wait for a key or a printer returns and sees the note.
  note.sa_flags = 0;
  static_assert(std::size(kStopSignals) == kNoted && std::size(kIgnoredSignals) == kIgnored);
  for (int i = 0; i < kNoted; ++i) sigaction(kStopSignals[i], &note, &previous_noted_[i]);
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  for (int i = 0; i < kIgnored; ++i) sigaction(kIgnoredSignals[i], &ignore, &previous_ignored_[i]);
}

StopSignals::~StopSignals() {
  for (int i = 0; i < kNoted; ++i) sigaction(kStopSignals[i], &previous_noted_[i], nullptr);
  for (int i = 0; i < kIgnored; ++i) sigaction(kIgnoredSignals[i], &previous_ignored_[i], nullptr);
}

int StopSignals::Caught() const { return caught_signal; }

void StopSignals::ReraiseIfCaught() {
  int number = caught_signal;
  if (number == 0) return;
  struct sigaction default_action {};
  default_action.sa_handler = SIG_DFL;
  sigemptyset(&default_action.sa_mask);
  sigaction(number, &default_action, nullptr);
  if (number == SIGQUIT) {
    // The run has ended cleanly: there is nothing to leave a core of.
    const rlimit no_core{0, 0};
    setrlimit(RLIMIT_CORE, &no_core);
  }
  sigset_t unblock;
  sigemptyset(&unblock);
  sigaddset(&unblock, number);
  sigprocmask(SIG_UNBLOCK, &unblock, nullptr);
  raise(number);
}

}  // namespace brambler
