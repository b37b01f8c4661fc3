/*
 * Turns the command line into a help or version text, a usage message, an unattended run over
 * named files, or a dialogue at the console. Both kinds of run build their devices as locals in
 * order of dependency, join them in a ChannelTable and hand that to the object that does the work.
 * A StopSignals made first is shared by the devices; once the channels and files are destroyed, a
 * caught signal is raised again, so cleanup comes before the process ends. Environment variables
 * supply printer ports, drive folders and a fixed time.
 */
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "brambler_version.h"
#include "platform/allocator_settings.h"
#include "platform/host_file_system.h"
#include "platform/host_path_files.h"
#include "platform/host_printer_ports.h"
#include "platform/piped_keys.h"
#include "platform/stop_signals.h"
#include "platform/system_clock.h"
#include "platform/terminal.h"
#include "platform/terminal_keys.h"
#include "platform/terminal_view.h"
#include "platform/text_screen.h"
#include "platform/transcript_view.h"
#include "report/console_target.h"
#include "report/print_target.h"
#include "run/channels.h"
#include "run/command_line.h"
#include "run/command_run.h"
#include "run/keyboard_line.h"
#include "run/session.h"

namespace {

constexpr int kUsageError = 2;

constexpr char kUsage[] =
    "Usage: brambler                       the dialogue: everything is asked\n"
    "       brambler [OPTION]... FILE...   one run over the files, no questions\n"
    "       brambler --help | --version\n"
    "\n"
    "Prints a paged listing and a cross-reference table of BASIC programs\n"
    "saved as text.\n"
    "\n"
    "Without arguments it asks at the console for up to ten program files, the\n"
    "destination (LPT1: to LPT3:, SCRN: or a disk file) and the report (1 cross\n"
    "reference, 2 listing, 3 both). Piped keys work too:\n"
    "\n"
    "  printf 'PROG.BAS\\n\\nPROG.XRF\\n3\\n' | brambler\n"
    "\n"
    "With files it reports each FILE (a path; - is standard input) and asks\n"
    "nothing; failures go to standard error:\n"
    "\n"
    "  -r, --report=WHICH   xref, list or both (or 1, 2, 3); default xref\n"
    "  -o, --output=DEST    - (standard output, the default), a file, or\n"
    "                       LPT1: LPT2: LPT3: (the printer ports)\n"
    "  -f, --format=FORMAT  text (LF line ends, the default) or dos (the bytes\n"
    "                       of the dialogue's disk files: CR LF, end-of-file\n"
    "                       mark, records of 128); html (a page to read and\n"
    "                       click), json (the cross reference as data) or tags\n"
    "                       (for editors; to ./tags unless -o is given)\n"
    "      --check          each program's problems, FILE:LINE:COLUMN: message;\n"
    "                       alone on standard output, beside a report asked for\n"
    "                       with -r, -o or -f on standard error\n"
    "  -h, --help           this text\n"
    "  -V, --version        the version\n"
    "\n"
    "  brambler GAME.BAS | less\n"
    "  brambler -r both -o GAME.LST GAME.BAS\n"
    "\n"
    "Exit status: 0 all reported, 1 a file or the run failed (or --check found\n"
    "a problem), 2 a usage error (the dialogue: always 0).\n"
    "\n"
    "Environment: BRAMBLER_LPT1..BRAMBLER_LPT3 (printer ports: cups:QUEUE or a path),\n"
    "BRAMBLER_DRIVE_A..BRAMBLER_DRIVE_Y (the dialogue's drive folders),\n"
    "SOURCE_DATE_EPOCH (fixed time for page headings). See brambler(1).\n";

// An unset variable gives nullopt and an empty one an empty string. Printers treats the two alike;
// Clock and the drive lookup pass the difference on.
std::optional<std::string> Environment(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

brambler::HostPrinterPorts Printers(const brambler::StopSignals& stops) {
  return brambler::HostPrinterPorts(
      {Environment("BRAMBLER_LPT1").value_or(""), Environment("BRAMBLER_LPT2").value_or(""),
       Environment("BRAMBLER_LPT3").value_or("")},
      "/dev/lp", brambler::SpoolerLibrary::kFile, &stops);
}

brambler::SystemClock Clock() {
  const std::optional<std::string> epoch = Environment("SOURCE_DATE_EPOCH");
  // The view points into epoch and is valid only until Clock returns.
  return brambler::SystemClock(epoch ? std::optional<std::string_view>(*epoch) : std::nullopt);
}

int RunCommand(const brambler::RunDescription& run) {
  using namespace brambler;
  // Declared outside the block so that it outlives the files, printers and command that are given
  // it.
  StopSignals stops;
  int status = 0;
  {
    HostPathFiles files(stops);
    HostPrinterPorts printers = Printers(stops);
    // The command line's names never reach the screen device; its console is none.
    NullTarget console;
    SystemClock clock = Clock();
    ChannelTable channels(files, printers, console, NameRules::kHostPaths);
    CommandRun command(channels, clock, stops, stderr);
    status = command.Run(run);
  }
  // The block above has ended, so the files and printers are already destroyed; a raised signal
  // may end the process without running destructors.
  stops.ReraiseIfCaught();
  return status;
}

void RunDialogue() {
  using namespace brambler;
  StopSignals stops;
  Terminal terminal;
  std::unique_ptr<ScreenView> view;
  // Output and input are tested separately, so piped keys can drive a terminal screen and typed
  // keys can go with a redirected transcript.
  if (terminal.OutputIsTerminal()) {
    view = std::make_unique<TerminalView>(terminal, terminal.Width());
  } else {
    view = std::make_unique<TranscriptView>(terminal.OutputFd());
  }
  std::unique_ptr<KeySource> keys;
  if (terminal.InputIsTerminal()) {
    keys = std::make_unique<TerminalKeys>(terminal, stops);
  } else {
    keys = std::make_unique<PipedKeys>(terminal.InputFd(), stops);
  }
  {
    // The screen is built on *view, so it and everything that uses it live in this block, which
    // ends before view is reset.
    TextScreen screen(terminal.Width(), *view);
    ConsoleTarget console(screen);
    HostPrinterPorts printers = Printers(stops);
    HostFileSystem files(
        [](char drive) {
          // Drive 'C' is looked up as BRAMBLER_DRIVE_C at the time of the call.
          std::string name = "BRAMBLER_DRIVE_";
          name.push_back(drive);
          return Environment(name);
        },
        &stops);
    SystemClock clock = Clock();
    ChannelTable channels(files, printers, console);
    KeyboardLine keyboard(screen, *keys);
    Session session(screen, console, keyboard, channels, clock, stops);
    session.Run();
    screen.Flush();
  }
  // The order matters: the view goes before the terminal it was built on is restored, and Restore
  // comes before the signal is raised again, since that may end the process before Terminal's
  // destructor runs.
  view.reset();
  terminal.Restore();
  stops.ReraiseIfCaught();
}

}  // namespace

int main(int argc, char** argv) {
  brambler::KeepFreedMemory();
  using Action = brambler::CommandLine::Action;
  const brambler::CommandLine line = brambler::ReadCommandLine(argc, argv);
  switch (line.action) {
    case Action::kHelp:
      std::fputs(kUsage, stdout);
      // Standard output is buffered, so a failed write may show only at the flush; it then becomes
      // status 1.
      return std::fflush(stdout) == 0 ? 0 : 1;
    case Action::kVersion:
      std::printf("brambler %s\n", kBramblerVersion);
      return std::fflush(stdout) == 0 ? 0 : 1;
    case Action::kUsageError:
      std::fprintf(stderr, "brambler: %s; %s\n", line.problem.c_str(), brambler::kUsageLine);
      return kUsageError;
    case Action::kRun:
      return RunCommand(line.run);
    case Action::kDialogue:
      break;
  }
  // The dialogue hands back no result, so the status is 0 unless a signal raised again ends the
  // process first.
  RunDialogue();
  return 0;
}
