#include "platform/stop_signals.h"

namespace brambler {

namespace {

constexpr int kStopSignals[] = {SIGTERM, SIGHUP, SIGINT};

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
  for (int i = 0; i < 3; ++i) sigaction(kStopSignals[i], &note, &previous_[i]);
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGPIPE, &ignore, &previous_pipe_);
}

StopSignals::~StopSignals() {
  for (int i = 0; i < 3; ++i) sigaction(kStopSignals[i], &previous_[i], nullptr);
  sigaction(SIGPIPE, &previous_pipe_, nullptr);
}

int StopSignals::Caught() const { return caught_signal; }

void StopSignals::ReraiseIfCaught() {
  int number = caught_signal;
  if (number == 0) return;
  struct sigaction default_action {};
  default_action.sa_handler = SIG_DFL;
  sigemptyset(&default_action.sa_mask);
  sigaction(number, &default_action, nullptr);
  sigset_t unblock;
  sigemptyset(&unblock);
  sigaddset(&unblock, number);
  sigprocmask(SIG_UNBLOCK, &unblock, nullptr);
  raise(number);
}

}  // namespace brambler
