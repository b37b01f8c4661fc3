/*
 * Joins the terminal's raw mode to a byte reader and key decoder; the reader's callback lets the
 * terminal handle resizes and resumptions.
 */
#include "platform/terminal_keys.h"

namespace brambler {

TerminalKeys::TerminalKeys(Terminal& terminal, const StopSignals& signals)
    : terminal_(terminal),
      bytes_(terminal.InputFd(), signals, [&terminal] { terminal.HandleChanges(); }) {}

int TerminalKeys::NextKey() { return decoder_.NextKey(bytes_); }

void TerminalKeys::BeginLine() { terminal_.EnterRaw(); }

void TerminalKeys::EndLine() { terminal_.LeaveRaw(); }

}  // namespace brambler
