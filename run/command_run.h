#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "platform/clock.h"
#include "run/channels.h"
#include "run/run_description.h"
#include "run/run_loop.h"

namespace brambler {

class StopSignals;

// The command line's face: no dialogue and no console. Each failure goes to
// the error stream as "brambler: NAME: message"; the exit status says
// whether everything was reported.
class CommandRun {
 public:
  static constexpr int kSuccess = 0;
  static constexpr int kFailure = 1;

  // output takes the problems when they are all that is asked for.
  CommandRun(ChannelTable& channels, Clock& clock, const StopSignals& stops, std::FILE* errors,
             std::FILE* output = stdout);

  // A file that cannot be read is named and left out, the others are still
  // reported; a failure of the run ends it. Every channel is closed after.
  // With the check, problems found in a program fail the run too.
  int Run(RunDescription run);

 private:
  void KeepReadableFiles(RunDescription& run);
  void RunFiles(const RunDescription& run);
  void Report(const RunFailure& failure, const RunDescription& run);
  void Complain(std::string_view name, int code, std::uint64_t text_line = 0);
  void CloseAll(const RunDescription& run);

  ChannelTable& channels_;
  RunLoop loop_;
  std::FILE* errors_;
  std::FILE* output_;
  int status_ = kSuccess;
};

}  // namespace brambler
