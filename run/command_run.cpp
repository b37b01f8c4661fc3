#include "run/command_run.h"

#include <new>
#include <optional>

#include "platform/stop_signals.h"
#include "run/error_messages.h"
#include "run/reading_output.h"

namespace brambler {
namespace {

// Names as the user gave them; the standard streams by what they are.
std::string InputName(const std::string& name) { return name == "-" ? "standard input" : name; }
std::string DestinationName(const std::string& name) {
  return name == "-" ? "standard output" : name;
}

}  // namespace

CommandRun::CommandRun(ChannelTable& channels, Clock& clock, const StopSignals& stops,
                       std::FILE* errors, std::FILE* output)
    : channels_(channels),
      loop_(channels, clock, stops, nullptr),
      errors_(errors),
      output_(output) {}

int CommandRun::Run(RunDescription run) {
  KeepReadableFiles(run);
  // Nothing is created for a run without a file to report.
  if (run.input_files.empty()) return status_;
  RunFiles(run);
  CloseAll(run);
  return status_;
}

// The report, or the document, or the problems alone; with the check the
// problems go beside a report on the error stream.
void CommandRun::RunFiles(const RunDescription& run) {
  StreamSink problems(run.writes_report ? errors_ : output_);
  std::optional<TargetSink> document;
  std::optional<ReadingOutput> readings;
  const bool writes_document = run.writes_report && IsDocument(run.format);
  try {
    if (run.writes_report) loop_.OpenDestination(run);
    if (run.check || writes_document) {
      if (writes_document) document.emplace(channels_.Output(RunLoop::kOutputChannel));
      readings.emplace(run, &problems, document ? &*document : nullptr);
      loop_.CollectReadings(&*readings);
    }
    const std::optional<RunFailure> failure = loop_.Run(run);
    if (failure) Report(*failure, run);
    // A program the tool cannot read ends the run, yet the files read before
    // it still make a whole document: a parser is given valid data.
    if (readings && (!failure || failure->concern != RunFailure::Concern::kDestination)) {
      readings->Finish();
    }
  } catch (const RunError& error) {
    Complain(DestinationName(run.destination), error.Code());
  } catch (const StopRequest&) {
    // A stop signal: the channels are closed and the caller ends by it.
    status_ = kFailure;
  } catch (const std::bad_alloc&) {
    Complain(DestinationName(run.destination), errors::kOutOfStringSpace);
  }
  loop_.CollectReadings(nullptr);
  if (readings && !problems.Flush()) {
    Complain(run.writes_report ? "standard error" : "standard output", errors::kDeviceIoError);
  }
  if (run.check && readings && readings->FoundProblems()) status_ = kFailure;
}

void CommandRun::KeepReadableFiles(RunDescription& run) {
  std::vector<std::string> readable;
  for (const std::string& name : run.input_files) {
    try {
      if (channels_.FileExists(name)) {
        readable.push_back(name);
      } else {
        Complain(InputName(name), errors::kFileNotFound);
      }
    } catch (const RunError& error) {
      Complain(InputName(name), error.Code());
    }
  }
  run.input_files = std::move(readable);
}

void CommandRun::Report(const RunFailure& failure, const RunDescription& run) {
  switch (failure.concern) {
    case RunFailure::Concern::kInput:
      Complain(InputName(failure.file), failure.error.Code());
      break;
    case RunFailure::Concern::kProgram:
      Complain(InputName(failure.file), failure.error.Code(), failure.text_line);
      break;
    case RunFailure::Concern::kDestination:
      Complain(DestinationName(run.destination), failure.error.Code());
      break;
  }
}

void CommandRun::Complain(std::string_view name, int code, std::uint64_t text_line) {
  std::string line = "brambler: ";
  line.append(name);
  // A port's name ends in its colon already: "brambler: LPT1: Device Timeout".
  line += name.ends_with(':') ? " " : ": ";
  if (text_line != 0) line += "line " + std::to_string(text_line) + ": ";
  line.append(ErrorMessage(code));
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), errors_);
  std::fflush(errors_);
  status_ = kFailure;
}

// A destination that cannot be completed is a failure, not a success.
void CommandRun::CloseAll(const RunDescription& run) {
  try {
    channels_.CloseAll();
  } catch (const RunError& error) {
    Complain(DestinationName(run.destination), error.Code());
  }
}

}  // namespace brambler
