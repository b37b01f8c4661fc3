/*
 * Runs the built tool as a child process on prepared input and gathers what it leaves behind. Keys
 * and output pass through files in a scratch folder of their own, so the tool's working folder
 * gains nothing from the harness. The parent waits for the child to end before it reads the
 * output, and both folders go with their objects.
 */
#include "tests/tool_run.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace brambler::testing {

namespace fs = std::filesystem;

ScratchFolder::ScratchFolder() {
  std::string pattern = (fs::temp_directory_path() / "brambler-XXXXXX").string();
  // mkdtemp replaces the six X's in place, so the pattern must be a writable string and holds the
  // real name only afterwards.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
  // With an error code remove_all reports failure without throwing, which a destructor must not
  // do.
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

void ScratchFolder::Write(const std::string& name, const std::string& bytes) const {
  std::ofstream(path_ / name, std::ios::binary) << bytes;
}

// A missing file reads as an empty string; Exists tells the two apart.
std::string ScratchFolder::Read(const std::string& name) const {
  std::ifstream in(path_ / name, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

bool ScratchFolder::Exists(const std::string& name) const { return fs::exists(path_ / name); }

namespace {

std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

std::string Binary() {
  const char* binary = std::getenv("BRAMBLER_BINARY");
  if (binary == nullptr) throw std::runtime_error("BRAMBLER_BINARY is not set");
  return binary;
}

}  // namespace

ToolResult RunTool(const fs::path& folder, const std::string& keys,
                   const std::map<std::string, std::string>& environment,
                   const std::vector<std::string>& arguments) {
  ScratchFolder streams;
  streams.Write("keys", keys);
  // Looked up before the fork, so that an unset variable throws in the test's process and not in
  // the child.
  const std::string binary = Binary();
  pid_t child = fork();
  if (child == 0) {
    int in = open((streams.Path() / "keys").c_str(), O_RDONLY);
    int out = open((streams.Path() / "out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int err = open((streams.Path() / "err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (in < 0 || out < 0 || err < 0 || chdir(folder.c_str()) != 0) _exit(127);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    // The machine's own settings must not leak into a test's run.
    for (const char* name :
         {"BRAMBLER_LPT1", "BRAMBLER_LPT2", "BRAMBLER_LPT3", "SOURCE_DATE_EPOCH"}) {
      unsetenv(name);
    }
    // Nor may the machine's print spooler: a test names its own or none.
    setenv("CUPS_SERVER", "/nonexistent/brambler-test-spooler", 1);
    // Set last and overwriting, so a test's own CUPS_SERVER replaces the one above.
    for (const auto& [name, value] : environment) setenv(name.c_str(), value.c_str(), 1);
    std::vector<char*> argv{const_cast<char*>(binary.c_str())};
    for (const std::string& argument : arguments)
      argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    execv(binary.c_str(), argv.data());
    // Reached only if execv fails; the test then sees exit status 127.
    _exit(127);
  }
  ToolResult result;
  int status = 0;
  waitpid(child, &status, 0);
  if (WIFEXITED(status)) result.exit_status = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
  result.transcript = Slurp(streams.Path() / "out");
  result.errors = Slurp(streams.Path() / "err");
  return result;
}

// One line "10 PRINT A" gives 10 + 2 + 1 = 13 bytes; no lines give byte 26 alone.
std::string DosText(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text + '\x1a';
}

}  // namespace brambler::testing
