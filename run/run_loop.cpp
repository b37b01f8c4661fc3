#include "run/run_loop.h"

#include "platform/control_bytes.h"
#include "platform/error_locations.h"
#include "platform/stop_signals.h"
#include "report/page_layout.h"
#include "report/print_layer.h"
#include "report/symbol_report.h"
#include "source/line_scanner.h"
#include "source/source_reader.h"
#include "store/symbol_store.h"

namespace brambler {
namespace {

FileForm FormOf(OutputFormat format) {
  return format == OutputFormat::kText ? FileForm::kText : FileForm::kDos;
}

}  // namespace

RunLoop::RunLoop(ChannelTable& channels, Clock& clock, const StopSignals& stops,
                 LineNumberEcho* echo)
    : channels_(channels), clock_(clock), stops_(stops), echo_(echo) {}

void RunLoop::OpenDestination(const RunDescription& run) {
  for (const std::string& input : run.input_files) {
    if (channels_.IsSameFile(run.destination, input))
      throw RunError(errors::kFileAlreadyOpen, locations::kDestinationIsAnInput);
  }
  const std::string job_title = "BRAMBLER " + (run.input_files.empty() ? "" : run.input_files[0]);
  channels_.OpenChannel(kOutputChannel, run.destination, ChannelMode::kOutput, job_title,
                        FormOf(run.format));
}

std::optional<RunFailure> RunLoop::Run(const RunDescription& run) {
  RunFailure::Concern concern = RunFailure::Concern::kDestination;
  const std::string* file = nullptr;
  try {
    PrintTarget& output = channels_.Output(kOutputChannel);
    for (const std::string& name : run.input_files) {
      file = &name;
      concern = RunFailure::Concern::kInput;
      channels_.CloseChannel(kSourceChannel);
      channels_.OpenChannel(kSourceChannel, name, ChannelMode::kInput);
      ProcessFile(name, run.report, concern);
      concern = RunFailure::Concern::kDestination;
      PrintText(output, AsText(kFormFeed), Separator::Semicolon);
    }
    PrintText(output, AsText(kFormFeed), Separator::Semicolon);
  } catch (const RunError& error) {
    // A failure met once a stop signal came is the stop: a wait it cut short.
    stops_.ThrowIfCaught();
    RunFailure failure{error, concern, file ? *file : std::string(), 0};
    if (concern == RunFailure::Concern::kProgram) {
      failure.text_line = channels_.Reader(kSourceChannel).TextLine();
    }
    return failure;
  }
  return std::nullopt;
}

// concern follows the step in hand, so that a failure is known by its cause.
void RunLoop::ProcessFile(const std::string& name, const ReportChoice& report,
                          RunFailure::Concern& concern) {
  using Concern = RunFailure::Concern;
  concern = Concern::kDestination;
  PrintTarget& output = channels_.Output(kOutputChannel);
  PageLayout layout(output, report.lists);
  layout.BuildPageHeading(name, clock_.Now());
  SymbolStore store;
  LineScanner scanner(keywords_, store, report.echoes ? echo_ : nullptr);
  scanner.ResetFile();
  store.ResetStore();
  if (report.lists) layout.StartPage();
  SourceReader& reader = channels_.Reader(kSourceChannel);
  for (;;) {
    concern = Concern::kInput;
    if (reader.EndOfInput()) break;
    stops_.ThrowIfCaught();
    const std::string_view line = reader.ReadSourceLine();
    concern = Concern::kDestination;
    if (report.lists) layout.ListSourceLine(line);
    concern = Concern::kProgram;
    if (report.cross_references) scanner.ScanLine(line);
  }
  // A stop signal may also have ended a read that waited.
  stops_.ThrowIfCaught();
  concern = Concern::kDestination;
  if (report.cross_references) {
    PrintSymbolReport(store, scanner.LineTotal(), scanner.ByteTotal(), layout, &stops_);
  }
}

}  // namespace brambler
