#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/clock.h"
#include "platform/run_error.h"
#include "run/channels.h"
#include "run/reading_collector.h"
#include "run/run_description.h"
#include "source/keyword_table.h"
#include "source/token_sink.h"

namespace brambler {

class StopSignals;

// What a failure of the run concerns, so that a face can name it.
struct RunFailure {
  enum class Concern { kInput, kProgram, kDestination };

  RunError error;
  Concern concern = Concern::kDestination;
  std::string file;             // the input file in hand
  std::uint64_t text_line = 0;  // for kProgram: where the failing line begins
};

// The run itself, the same whichever face described it: the destination
// opened, then each file reported in turn with a form feed after it and one
// more after the last. Every channel stays open until the face closes them.
class RunLoop {
 public:
  static constexpr int kSourceChannel = 1;
  static constexpr int kOutputChannel = 3;

  // echo hears the scanned line numbers when the report choice echoes them.
  RunLoop(ChannelTable& channels, Clock& clock, const StopSignals& stops, LineNumberEcho* echo);

  // Refused when creating it would destroy an input before it is read.
  void OpenDestination(const RunDescription& run);
  // The failure that ended the run, if one did; a break and a lack of
  // memory pass through as they came, and so does a stop signal
  // (StopRequest), also one that cut a wait short.
  std::optional<RunFailure> Run(const RunDescription& run);
  // From now on each file's reading goes to collector as well; nullptr stops it.
  void CollectReadings(ReadingCollector* collector) { collector_ = collector; }

 private:
  void ProcessFile(const std::string& name, const ReportChoice& report, bool prints,
                   RunFailure::Concern& concern);

  ChannelTable& channels_;
  Clock& clock_;
  const StopSignals& stops_;
  LineNumberEcho* echo_;
  ReadingCollector* collector_ = nullptr;
  KeywordTable keywords_;
};

}  // namespace brambler
