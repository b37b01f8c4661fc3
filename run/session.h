#pragma once

#include "platform/clock.h"
#include "platform/run_error.h"
#include "platform/text_screen.h"
#include "report/print_target.h"
#include "run/channels.h"
#include "run/console_echo.h"
#include "run/keyboard_line.h"
#include "run/run_description.h"
#include "run/run_loop.h"

namespace brambler {

class StopSignals;

// The dialogue: the questions fill the run description, the run loop does
// the rest, and the single error trap reports any failure on the console,
// from the cleared screen to EndRun.
class Session {
 public:
  Session(TextScreen& screen, PrintTarget& console, KeyboardLine& keyboard, ChannelTable& channels,
          Clock& clock, const StopSignals& stops);
  void Run();

 private:
  bool AskInputFiles();
  void AskDestination();
  void AskReportChoice();
  void ErrorReport(const RunError& error);
  void ShowBreak();
  void EndRun();

  TextScreen& screen_;
  PrintTarget& console_;
  KeyboardLine& keyboard_;
  ChannelTable& channels_;
  const StopSignals& stops_;
  ConsoleEcho echo_;
  RunLoop loop_;
  RunDescription run_;
};

}  // namespace brambler
