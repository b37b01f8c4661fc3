#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/host_file_system.h"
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
#include "run/channels.h"
#include "run/keyboard_line.h"
#include "run/session.h"

namespace {

constexpr char kVersion[] = "1.2.0";
constexpr char kUsage[] =
    "Usage: brambler\n"
    "       brambler --help | --version\n"
    "\n"
    "Prints a paged listing and a cross-reference table of BASIC programs\n"
    "saved as text. Everything is asked at the console: up to ten program\n"
    "files, the destination (LPT1: to LPT3:, SCRN: or a disk file) and the\n"
    "report (1 cross reference, 2 listing, 3 both). Piped keys work too:\n"
    "\n"
    "  printf 'PROG.BAS\\n\\nPROG.XRF\\n3\\n' | brambler\n"
    "\n"
    "Environment: BRAMBLER_LPT1..BRAMBLER_LPT3 (printer paths),\n"
    "BRAMBLER_DRIVE_A..BRAMBLER_DRIVE_Y (drive folders), SOURCE_DATE_EPOCH\n"
    "(fixed time for page headings). See brambler(1).\n";

std::optional<std::string> Environment(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

// Arguments only ask for help or the version; the tool itself asks the rest.
std::optional<int> HandleArguments(int argc, char** argv) {
  if (argc == 1) return std::nullopt;
  std::string_view first = argv[1];
  if (argc == 2 && (first == "--help" || first == "-h")) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (argc == 2 && first == "--version") {
    std::printf("brambler %s\n", kVersion);
    return 0;
  }
  std::fprintf(stderr,
               "brambler: takes no arguments, it asks at the console (usage: brambler [--help | "
               "--version])\n");
  return 2;
}

void RunTool() {
  using namespace brambler;
  StopSignals stops;
  Terminal terminal;
  std::unique_ptr<ScreenView> view;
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
    TextScreen screen(terminal.Width(), *view);
    ConsoleTarget console(screen);
    HostPrinterPorts printers({Environment("BRAMBLER_LPT1").value_or(""),
                               Environment("BRAMBLER_LPT2").value_or(""),
                               Environment("BRAMBLER_LPT3").value_or("")});
    HostFileSystem files([](char drive) {
      std::string name = "BRAMBLER_DRIVE_";
      name.push_back(drive);
      return Environment(name);
    });
    std::optional<std::string> epoch = Environment("SOURCE_DATE_EPOCH");
    SystemClock clock(epoch ? std::optional<std::string_view>(*epoch) : std::nullopt);
    ChannelTable channels(files, printers, console);
    KeyboardLine keyboard(screen, *keys);
    Session session(screen, console, keyboard, channels, clock, stops);
    session.Run();
    screen.Flush();
  }
  view.reset();
  terminal.Restore();
  stops.ReraiseIfCaught();
}

}  // namespace

int main(int argc, char** argv) {
  if (std::optional<int> status = HandleArguments(argc, argv)) return *status;
  RunTool();
  return 0;
}
