#include "run/session.h"

#include <new>
#include <optional>
#include <string>

#include "platform/error_locations.h"
#include "platform/stop_signals.h"
#include "report/print_layer.h"
#include "run/break_request.h"
#include "run/console_number.h"
#include "run/error_messages.h"

namespace brambler {

namespace {

constexpr std::size_t kListCapacity = 10;
// Short enough to stand beside the name on a 40-column screen too.
constexpr char kNotice[] = "cross reference and listing";

}  // namespace

Session::Session(TextScreen& screen, PrintTarget& console, KeyboardLine& keyboard,
                 ChannelTable& channels, Clock& clock, const StopSignals& stops)
    : screen_(screen),
      console_(console),
      keyboard_(keyboard),
      channels_(channels),
      stops_(stops),
      echo_(screen),
      loop_(channels, clock, stops, &echo_) {
  // The dialogue's disk files are the system's own.
  run_.format = OutputFormat::kDos;
}

void Session::Run() {
  screen_.Clear();
  PrintText(console_, "BRAMBLER ", Separator::Semicolon);
  PrintText(console_, kNotice, Separator::EndOfStatement);
  PrintText(console_, "V1.2 12/2/82", Separator::EndOfStatement);
  try {
    if (AskInputFiles()) {
      AskDestination();
      AskReportChoice();
      if (const std::optional<RunFailure> failure = loop_.Run(run_)) ErrorReport(failure->error);
    }
  } catch (const RunError& error) {
    ErrorReport(error);
  } catch (const BreakRequest&) {
    // The keyboard line has shown the break; the run ends as always.
  } catch (const StopRequest&) {
    ShowBreak();
  } catch (const std::bad_alloc&) {
    // A store too large for the machine ends the run like any other failure.
    ErrorReport(RunError(errors::kOutOfStringSpace, locations::kOutOfMemory));
  }
  EndRun();
}

// False when the very first answer is empty: nothing else is asked.
bool Session::AskInputFiles() {
  for (;;) {
    PrintText(console_, "", Separator::EndOfStatement);
    PrintText(console_, " ASCII SAVED PROGRAM #", Separator::Semicolon);
    PrintNumber(console_, static_cast<float>(run_.input_files.size() + 1), Separator::Semicolon);
    PrintText(console_, " = ", Separator::Semicolon);
    std::string name = keyboard_.ReadConsoleLine("");
    if (name.empty()) return !run_.input_files.empty();
    if (name.find('.') == std::string::npos) name += ".LST";
    if (!channels_.FileExists(name)) {
      PrintText(console_, "", Separator::EndOfStatement);
      PrintText(console_, "FILE NOT FOUND", Separator::EndOfStatement);
      continue;
    }
    // The list holds ten names; an eleventh existing file ends the list.
    if (run_.input_files.size() == kListCapacity) return true;
    run_.input_files.push_back(name);
  }
}

void Session::AskDestination() {
  run_.destination = "LPT1:";
  PrintText(console_, "", Separator::EndOfStatement);
  std::string answer = keyboard_.ReadConsoleLine(" OUTPUT FILE (DEFAULT IS LPT1:) -> ");
  if (!answer.empty()) run_.destination = answer;
  loop_.OpenDestination(run_);
}

void Session::AskReportChoice() {
  PrintText(console_, "", Separator::EndOfStatement);
  const float answer =
      InputConsoleNumber(screen_, keyboard_, "1) Cross Reference   2) List   3) Both");
  run_.report = ReportChoice::FromAnswer(answer, run_.destination);
}

void Session::ErrorReport(const RunError& error) {
  NewLine(console_);
  console_.WriteChars(ErrorMessage(error.Code()));
  console_.WriteChars(" in line ");
  console_.WriteChars(std::to_string(error.Location()));
  NewLine(console_);
  NewLine(console_);
}

// A stop signal while the files are processed is shown as a break at a
// question is.
void Session::ShowBreak() {
  console_.WriteChars("*Break*");
  NewLine(console_);
}

void Session::EndRun() {
  NewLine(console_);
  try {
    channels_.CloseAll();
  } catch (const RunError& error) {
    // A destination that cannot be completed is a failure, not a success;
    // after a stop, the last wait for a pipe's reader was cut short.
    if (stops_.Caught() == 0) ErrorReport(error);
    channels_.CloseAll();
  }
  screen_.Flush();
}

}  // namespace brambler
