#pragma once

#include <string>
#include <vector>

#include "run/run_description.h"

namespace brambler {

// What the arguments ask for.
struct CommandLine {
  enum class Action { kDialogue, kRun, kHelp, kVersion, kUsageError };

  Action action = Action::kDialogue;
  RunDescription run;   // for kRun
  std::string problem;  // for kUsageError: what was wrong, one line
};

// Reads the arguments with the usual conventions: options and files in any
// order, "--" ends the options, "-" is a file (standard input). No arguments
// at all is the dialogue.
CommandLine ReadCommandLine(int argc, char** argv);

// The synopsis that follows a usage error.
inline constexpr char kUsageLine[] =
    "usage: brambler [-r xref|list|both] [-o DEST] [-f text|dos|html|json|tags] [--check] "
    "FILE...  (brambler --help)";

}  // namespace brambler
