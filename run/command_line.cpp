/*
 * Turns the program's arguments into a CommandLine: an action and, for a run, its files, report,
 * format and destination. A loop over getopt_long overwrites defaults set beforehand, and the
 * checks that need the whole line, such as a missing file or a document sent to a printer, follow
 * after it. Bad input comes back as a value with a one-line problem. The reading works through
 * getopt's global variables, so two readings must not run at the same time.
 */
#include "run/command_line.h"

#include <getopt.h>

#include <array>
#include <optional>
#include <string_view>
#include <utility>

#include "run/channel_name.h"

namespace brambler {
namespace {

// Words are matched exactly, capitals included, so "XREF" is unknown. The digits are second
// spellings: -r 2 and -r list give the same report.
constexpr std::array<std::pair<std::string_view, ReportChoice>, 6> kReports{{
    {"xref", ReportChoice::CrossReference()},
    {"list", ReportChoice::Listing()},
    {"both", ReportChoice::Both()},
    {"1", ReportChoice::CrossReference()},
    {"2", ReportChoice::Listing()},
    {"3", ReportChoice::Both()},
}};

constexpr std::array<std::pair<std::string_view, OutputFormat>, 5> kFormats{{
    {"text", OutputFormat::kText},
    {"dos", OutputFormat::kDos},
    {"html", OutputFormat::kHtml},
    {"json", OutputFormat::kJson},
    {"tags", OutputFormat::kTags},
}};

// Where -f tags writes without -o, as editors look for it.
constexpr char kTagsFile[] = "tags";
// Lies above the range of a character, so the value getopt_long returns for --check cannot equal a
// short option's letter.
constexpr int kCheckOption = 256;

// A printer port takes the report's pages, not a document. A spooler queue
// is what a port is set to, not a destination: "cups:Q" here is a file path.
bool IsPrinterPort(std::string_view destination) {
  return ReadHostPathName(destination).kind == ChannelName::Kind::kDevice;
}

template <typename Value, std::size_t N>
std::optional<Value> Lookup(const std::array<std::pair<std::string_view, Value>, N>& table,
                            std::string_view word) {
  for (const auto& [name, value] : table) {
    if (name == word) return value;
  }
  return std::nullopt;
}

CommandLine UsageError(std::string problem) {
  CommandLine line;
  line.action = CommandLine::Action::kUsageError;
  line.problem = std::move(problem);
  return line;
}

// "-" first: files come back in place, whatever POSIXLY_CORRECT says.
constexpr char kShortOptions[] = "-:r:o:f:hV";
// A long option returns the letter of its short form, so both share one case in the loop. The row
// of zeros ends the table for getopt_long.
constexpr option kLongOptions[] = {
    {"report", required_argument, nullptr, 'r'},
    {"output", required_argument, nullptr, 'o'},
    {"format", required_argument, nullptr, 'f'},
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, 'V'},
    {"check", no_argument, nullptr, kCheckOption},
    {nullptr, 0, nullptr, 0},
};

// The option as the user wrote it, for a message.
std::string OptionText(char** argv) {
  const std::string_view written = argv[optind - 1];
  // Cuts off an attached value: "--help=yes" is reported as --help.
  if (written.starts_with("--")) return std::string(written.substr(0, written.find('=')));
  if (optopt != 0) return std::string("-") + static_cast<char>(optopt);
  return std::string(written);
}

}  // namespace

CommandLine ReadCommandLine(int argc, char** argv) {
  if (argc <= 1) return CommandLine{};
  CommandLine line;
  line.action = CommandLine::Action::kRun;
  line.run.destination = "-";
  line.run.report = ReportChoice::CrossReference();
  line.run.format = OutputFormat::kText;
  bool help = false;
  bool version = false;
  bool report_asked = false;
  bool destination_given = false;
  std::optional<CommandLine> error;
  // getopt keeps its place between calls; 0 starts it afresh.
  optind = 0;
  opterr = 0;
  for (;;) {
    const int option = getopt_long(argc, argv, kShortOptions, kLongOptions, nullptr);
    if (option == -1) break;
    if (error) continue;
    switch (option) {
      // With "-" first in kShortOptions, getopt_long returns 1 for an argument that is no option
      // and leaves its text in optarg.
      case 1:
        line.run.input_files.emplace_back(optarg);
        break;
      case 'r':
        report_asked = true;
        if (const auto report = Lookup(kReports, optarg)) {
          line.run.report = *report;
        } else {
          error = UsageError(std::string("unknown report '") + optarg + "' (xref, list or both)");
        }
        break;
      case 'o':
        report_asked = true;
        destination_given = true;
        line.run.destination = optarg;
        break;
      case 'f':
        report_asked = true;
        if (const auto format = Lookup(kFormats, optarg)) {
          line.run.format = *format;
        } else {
          error = UsageError(std::string("unknown format '") + optarg +
                             "' (text, dos, html, json or tags)");
        }
        break;
      case kCheckOption:
        line.run.check = true;
        break;
      case 'h':
        help = true;
        break;
      case 'V':
        version = true;
        break;
      // The colon after "-" in kShortOptions makes getopt_long return ':' for a missing value,
      // apart from the '?' of an unknown option.
      case ':':
        error = UsageError("option " + OptionText(argv) + " needs a value");
        break;
      default:
        error = UsageError("invalid option " + OptionText(argv));
        break;
    }
  }
  // Tested before the error, so "-h GAME.BAS -x" gives the help although -x is refused.
  if (help) return CommandLine{CommandLine::Action::kHelp, {}, {}};
  if (version) return CommandLine{CommandLine::Action::kVersion, {}, {}};
  if (error) return *error;
  // Behind "--" every argument is a file.
  for (int index = optind; index < argc; ++index) line.run.input_files.emplace_back(argv[index]);
  if (line.run.input_files.empty()) return UsageError("no program file named");
  // The problems alone, unless a report is asked for as well.
  line.run.writes_report = !line.run.check || report_asked;
  // The default destination is "-" as well, so only destination_given can tell -f tags alone,
  // which writes the file tags, from -f tags -o -, which goes to standard output.
  if (line.run.format == OutputFormat::kTags && !destination_given)
    line.run.destination = kTagsFile;
  // -f and -o may come in either order, so the pair can be judged only after the loop.
  if (IsDocument(line.run.format) && IsPrinterPort(line.run.destination)) {
    return UsageError("a printer takes the text report only, not -f html, json or tags");
  }
  return line;
}

}  // namespace brambler
