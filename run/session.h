#pragma once

#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/run_error.h"
#include "platform/text_screen.h"
#include "report/print_target.h"
#include "run/channels.h"
#include "run/keyboard_line.h"
#include "source/keyword_table.h"

namespace brambler {

class StopSignals;

// One run of the tool: the dialogue, the loop over the input files and the
// single error trap, from the cleared screen to EndRun.
class Session {
 public:
  Session(TextScreen& screen, PrintTarget& console, KeyboardLine& keyboard, ChannelTable& channels,
          Clock& clock, const StopSignals& stops);
  void Run();

 private:
  static constexpr int kSourceChannel = 1;
  static constexpr int kOutputChannel = 3;

  bool AskInputFiles();
  void AskDestination();
  void AskReportChoice();
  void RunLoop();
  void ProcessFile(const std::string& name);
  void ErrorReport(const RunError& error);
  void EndRun();

  TextScreen& screen_;
  PrintTarget& console_;
  KeyboardLine& keyboard_;
  ChannelTable& channels_;
  Clock& clock_;
  const StopSignals& stops_;
  KeywordTable keywords_;

  float FileCount = 0;
  std::vector<std::string> InputFileList;
  std::string OutputName;
  float ReportChoice = 0;
};

}  // namespace brambler
