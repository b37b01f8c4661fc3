#include "run/session.h"

#include <new>

#include "platform/control_bytes.h"
#include "platform/stop_signals.h"
#include "report/page_layout.h"
#include "report/print_layer.h"
#include "report/symbol_report.h"
#include "run/break_request.h"
#include "run/console_number.h"
#include "run/error_messages.h"
#include "source/line_scanner.h"
#include "source/source_reader.h"
#include "store/symbol_store.h"

namespace brambler {

namespace {

constexpr int kDestinationIsAnInput = 1010;
constexpr int kOutOfMemory = 1020;
constexpr std::size_t kListCapacity = 10;
// Short enough to stand beside the name on a 40-column screen too.
constexpr char kNotice[] = "cross reference and listing";

// The running echo of scanned line numbers, in the console's print zones.
class ConsoleEcho : public LineNumberEcho {
 public:
  explicit ConsoleEcho(PrintTarget& console) : console_(console) {}
  void Echo(float line_number) override { PrintNumber(console_, line_number, Separator::Comma); }

 private:
  PrintTarget& console_;
};

}  // namespace

Session::Session(TextScreen& screen, PrintTarget& console, KeyboardLine& keyboard,
                 ChannelTable& channels, Clock& clock, const StopSignals& stops)
    : screen_(screen),
      console_(console),
      keyboard_(keyboard),
      channels_(channels),
      clock_(clock),
      stops_(stops) {}

void Session::Run() {
  screen_.Clear();
  PrintText(console_, "BRAMBLER ", Separator::Semicolon);
  PrintText(console_, kNotice, Separator::EndOfStatement);
  PrintText(console_, "V1.2 12/2/82", Separator::EndOfStatement);
  try {
    if (AskInputFiles()) {
      AskDestination();
      AskReportChoice();
      RunLoop();
    }
  } catch (const RunError& error) {
    ErrorReport(error);
  } catch (const BreakRequest&) {
    // The keyboard line has shown the break; the run ends as always.
  } catch (const std::bad_alloc&) {
    // A store too large for the machine ends the run like any other failure.
    ErrorReport(RunError(errors::kOutOfStringSpace, kOutOfMemory));
  }
  EndRun();
}

// False when the very first answer is empty: nothing else is asked.
bool Session::AskInputFiles() {
  FileCount = 0;
  for (;;) {
    PrintText(console_, "", Separator::EndOfStatement);
    PrintText(console_, " ASCII SAVED PROGRAM #", Separator::Semicolon);
    PrintNumber(console_, FileCount + 1, Separator::Semicolon);
    PrintText(console_, " = ", Separator::Semicolon);
    std::string name = keyboard_.ReadConsoleLine("");
    if (name.empty()) return FileCount >= 1;
    if (name.find('.') == std::string::npos) name += ".LST";
    try {
      channels_.RenameFile(name, name);
    } catch (const RunError& error) {
      if (error.Code() == errors::kFileNotFound) {
        PrintText(console_, "", Separator::EndOfStatement);
        PrintText(console_, "FILE NOT FOUND", Separator::EndOfStatement);
        continue;
      }
      if (error.Code() != errors::kFileAlreadyExists) throw;
    }
    // The list holds ten names; an eleventh existing file ends the list.
    if (InputFileList.size() == kListCapacity) return true;
    FileCount = FileCount + 1;
    InputFileList.push_back(name);
  }
}

void Session::AskDestination() {
  OutputName = "LPT1:";
  PrintText(console_, "", Separator::EndOfStatement);
  std::string answer = keyboard_.ReadConsoleLine(" OUTPUT FILE (DEFAULT IS LPT1:) -> ");
  if (!answer.empty()) OutputName = answer;
  // Creating the destination anew would destroy an input before it is read.
  for (const std::string& input : InputFileList) {
    if (channels_.IsSameFile(OutputName, input))
      throw RunError(errors::kFileAlreadyOpen, kDestinationIsAnInput);
  }
  channels_.OpenChannel(kOutputChannel, OutputName, ChannelMode::kOutput,
                        "BRAMBLER " + InputFileList.front());
}

void Session::AskReportChoice() {
  PrintText(console_, "", Separator::EndOfStatement);
  ReportChoice = InputConsoleNumber(screen_, keyboard_, "1) Cross Reference   2) List   3) Both");
}

void Session::RunLoop() {
  PrintTarget& output = channels_.Output(kOutputChannel);
  for (const std::string& name : InputFileList) {
    channels_.CloseChannel(kSourceChannel);
    channels_.OpenChannel(kSourceChannel, name, ChannelMode::kInput);
    ProcessFile(name);
    PrintText(output, AsText(kFormFeed), Separator::Semicolon);
  }
  PrintText(output, AsText(kFormFeed), Separator::Semicolon);
}

void Session::ProcessFile(const std::string& name) {
  PrintTarget& output = channels_.Output(kOutputChannel);
  PageLayout layout(output, ReportChoice);
  layout.BuildPageHeading(name, clock_.Now());
  ConsoleEcho echo(console_);
  SymbolStore store;
  LineScanner scanner(keywords_, store,
                      EchoesLineNumbers(OutputName, ReportChoice) ? &echo : nullptr);
  scanner.ResetFile();
  store.ResetStore();
  if (ReportChoice > 1) layout.StartPage();
  SourceReader& reader = channels_.Reader(kSourceChannel);
  while (!reader.EndOfInput()) {
    // A stop signal ends the run between lines, like a break.
    if (stops_.Caught() != 0) throw BreakRequest{};
    const std::string_view line = reader.ReadSourceLine();
    if (ReportChoice > 1) layout.ListSourceLine(line);
    if (ReportChoice != 2) scanner.ScanLine(line);
  }
  if (ReportChoice != 2) {
    PrintSymbolReport(store, scanner.LineTotal(), scanner.ByteTotal(), layout);
  }
}

void Session::ErrorReport(const RunError& error) {
  NewLine(console_);
  console_.WriteChars(ErrorMessage(error.Code()));
  console_.WriteChars(" in line ");
  console_.WriteChars(std::to_string(error.Location()));
  NewLine(console_);
  NewLine(console_);
}

void Session::EndRun() {
  NewLine(console_);
  try {
    channels_.CloseAll();
  } catch (const RunError& error) {
    // A destination that cannot be completed is a failure, not a success.
    ErrorReport(error);
    channels_.CloseAll();
  }
  screen_.Flush();
}

}  // namespace brambler
