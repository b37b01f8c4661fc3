#include "run/run_loop.h"

#include "platform/control_bytes.h"
#include "platform/error_locations.h"
#include "platform/stop_signals.h"
#include "report/page_layout.h"
#include "report/print_layer.h"
#include "report/program_reading.h"
#include "report/symbol_report.h"
#include "source/line_scanner.h"
#include "source/source_reader.h"
#include "store/program_map.h"
#include "store/symbol_store.h"
#include "store/token_tee.h"

namespace brambler {
namespace {

FileForm FormOf(OutputFormat format) {
  return format == OutputFormat::kDos ? FileForm::kDos : FileForm::kText;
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
    // A document or the problems alone are made of what the run collects.
    const bool prints = run.writes_report && !IsDocument(run.format);
    for (const std::string& name : run.input_files) {
      file = &name;
      concern = RunFailure::Concern::kInput;
      channels_.CloseChannel(kSourceChannel);
      channels_.OpenChannel(kSourceChannel, name, ChannelMode::kInput);
      ProcessFile(name, run.report, prints, concern);
      concern = RunFailure::Concern::kDestination;
      if (prints)
        PrintText(channels_.Output(kOutputChannel), AsText(kFormFeed), Separator::Semicolon);
    }
    if (prints)
      PrintText(channels_.Output(kOutputChannel), AsText(kFormFeed), Separator::Semicolon);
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
void RunLoop::ProcessFile(const std::string& name, const ReportChoice& report, bool prints,
                          RunFailure::Concern& concern) {
  using Concern = RunFailure::Concern;
  concern = Concern::kDestination;
  const bool lists = prints && report.lists;
  const bool cross_references = prints && report.cross_references;
  // A document is made of the readings instead.
  NullTarget no_output;
  PrintTarget& output = prints ? channels_.Output(kOutputChannel) : no_output;
  PageLayout layout(output, lists);
  layout.BuildPageHeading(name, clock_.Now());
  SymbolStore store;
  // The map hears the same pass as the store, when a reading is collected.
  std::optional<ProgramMap> map;
  if (collector_ != nullptr) map.emplace(collector_->KeepsWholeMaps());
  std::optional<TokenTee> tokens;
  std::optional<EchoTee> echoes;
  TokenSink* sink = &store;
  LineNumberEcho* echo = report.echoes && prints ? echo_ : nullptr;
  if (map) {
    sink = &tokens.emplace(store, *map);
    if (echo != nullptr) {
      echo = &echoes.emplace(*echo, *map);
    } else {
      echo = &*map;
    }
  }
  LineScanner scanner(keywords_, *sink, echo);
  scanner.ResetFile();
  store.ResetStore();
  if (lists) layout.StartPage();
  const bool scans = cross_references || map;
  // The commonest pass, by one test a line.
  const bool scans_only = scans && !lists && !map;
  SourceReader& reader = channels_.Reader(kSourceChannel);
  reader.MakeLineMasks(scans);
  // Followed here and told only to a failure, so that a line's steps store
  // no more than a value the compiler may keep in a register.
  Concern step = Concern::kInput;
  try {
    for (;;) {
      step = Concern::kInput;
      const std::string_view line = reader.NextSourceLine();
      if (line.data() == nullptr) break;
      stops_.ThrowIfCaught();
      if (!scans_only) {
        if (lists) {
          step = Concern::kDestination;
          layout.ListSourceLine(line, reader.LastLineHoldsLineFeed());
        }
        if (!scans) continue;
        step = Concern::kProgram;
        if (map) map->StartLine(line);
      }
      step = Concern::kProgram;
      scanner.ScanLine(line, reader.LastLineMasks(), reader.LastLineMaskStart());
      if (map) map->EndLine(reader.LastLineEnd());
    }
  } catch (...) {
    concern = step;
    throw;
  }
  concern = Concern::kInput;
  // A stop signal may also have ended a read that waited.
  stops_.ThrowIfCaught();
  concern = Concern::kDestination;
  if (cross_references) {
    PrintSymbolReport(store, scanner.LineTotal(), scanner.ByteTotal(), layout, &stops_);
  }
  if (map) {
    collector_->TakeReading(ReadProgram(name, layout.PageHeading(), std::move(*map), store,
                                        scanner.LineTotal(), scanner.ByteTotal()));
  }
}

}  // namespace brambler
