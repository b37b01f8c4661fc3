#pragma once

#include "platform/fd_byte_reader.h"
#include "platform/key_decoder.h"
#include "platform/key_source.h"
#include "platform/stop_signals.h"
#include "platform/terminal.h"

namespace brambler {

// Keys typed at the terminal. The terminal is raw only while a keyboard line
// is read; a caught stop signal, or the terminal going away, gives a break.
class TerminalKeys : public KeySource {
 public:
  TerminalKeys(Terminal& terminal, const StopSignals& signals);

  int NextKey() override;
  bool Live() const override { return true; }
  void BeginLine() override;
  void EndLine() override;

 private:
  Terminal& terminal_;
  FdByteReader bytes_;
  KeyDecoder decoder_;
};

}  // namespace brambler
