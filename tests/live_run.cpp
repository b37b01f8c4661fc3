/*
 * Starts the tool in a child process with pipes for its keys and console output, and lets the test
 * type, send signals and wait while it runs. The constructor forks the child and then starts a
 * thread that copies the output pipe into a file, which the transcript calls read back. Wait, or
 * else the destructor, collects the ended child through Reap, which also joins the thread, so a
 * finished result holds the complete output.
 */
#include "tests/live_run.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace brambler::testing {

namespace {

constexpr auto kPollInterval = std::chrono::milliseconds(10);

std::string Slurp(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// In the child, between fork and exec: only plain system calls.
[[noreturn]] void StartTool(const std::string& binary, const std::filesystem::path& folder,
                            const std::filesystem::path& streams, int keys, int out,
                            const std::map<std::string, std::string>& environment,
                            long file_size_limit, char* const* argv) {
  // Opened before the chdir, so that a relative path to the streams folder still holds.
  int err = open((streams / "err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (err < 0 || chdir(folder.c_str()) != 0) _exit(127);
  dup2(keys, 0);
  dup2(out, 1);
  dup2(err, 2);
  // The test ignores SIGPIPE for itself; the tool starts as from a shell.
  signal(SIGPIPE, SIG_DFL);
  if (file_size_limit >= 0) {
    // As a shell leaves it: the tool itself must keep SIGXFSZ from ending it.
    signal(SIGXFSZ, SIG_DFL);
    const rlimit limit{static_cast<rlim_t>(file_size_limit), static_cast<rlim_t>(file_size_limit)};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(127);
  }
  for (const char* name :
       {"BRAMBLER_LPT1", "BRAMBLER_LPT2", "BRAMBLER_LPT3", "SOURCE_DATE_EPOCH"}) {
    unsetenv(name);
  }
  // Nor may the machine's print spooler: a test names its own or none.
  setenv("CUPS_SERVER", "/nonexistent/brambler-test-spooler", 1);
  for (const auto& [name, value] : environment) setenv(name.c_str(), value.c_str(), 1);
  execv(binary.c_str(), argv);
  _exit(127);
}

void CopyToFile(int from, const std::filesystem::path& path) {
  std::ofstream to(path, std::ios::binary);
  char buffer[4096];
  for (;;) {
    const ssize_t n = read(from, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    to.write(buffer, n);
    // Flushed after each piece so that WaitForTranscript sees a question while the tool still
    // waits for its answer.
    to.flush();
  }
  close(from);
}

}  // namespace

LiveRun::LiveRun(const std::filesystem::path& folder,
                 const std::map<std::string, std::string>& environment, long file_size_limit,
                 std::vector<std::string> arguments) {
  const char* binary = std::getenv("BRAMBLER_BINARY");
  if (binary == nullptr) throw std::runtime_error("BRAMBLER_BINARY is not set");
  arguments.insert(arguments.begin(), binary);
  std::vector<char*> argv;
  // These point into the strings of arguments, so the vector must not change from here until the
  // fork.
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  // A write to a tool that has already ended must fail, not end the test.
  signal(SIGPIPE, SIG_IGN);
  int keys[2], out[2];
  // Without close-on-exec the tool would inherit the write end of its own keys and never see them
  // end.
  if (pipe2(keys, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) {
    throw std::runtime_error("pipe failed");
  }
  std::ofstream(streams_.Path() / "out", std::ios::binary);
  child_ = fork();
  if (child_ == 0) {
    StartTool(binary, folder, streams_.Path(), keys[0], out[1], environment, file_size_limit,
              argv.data());
  }
  close(keys[0]);
  // The parent must let go of the write end, or the copier would never reach the end of the pipe
  // and its join would hang.
  close(out[1]);
  keys_ = keys[1];
  if (child_ < 0) {
    close(out[0]);
    throw std::runtime_error("fork failed");
  }
  copier_ = std::thread(CopyToFile, out[0], streams_.Path() / "out");
}

LiveRun::~LiveRun() {
  CloseKeys();
  // child_ is -1 once Reap has run, so a run already waited for is not signalled again.
  if (child_ > 0) {
    kill(child_, SIGKILL);
    int status = 0;
    Reap(&status);
  }
  if (copier_.joinable()) copier_.join();
}

void LiveRun::Reap(int* status) {
  waitpid(child_, status, 0);
  child_ = -1;
  // The tool has ended, so its output pipe is at its end.
  copier_.join();
}

void LiveRun::Type(const std::string& keys) {
  std::size_t sent = 0;
  while (sent < keys.size()) {
    const ssize_t n = write(keys_, keys.data() + sent, keys.size() - sent);
    // A tool that has already ended makes the write fail; the rest of the keys is dropped.
    if (n <= 0) return;
    sent += static_cast<std::size_t>(n);
  }
}

void LiveRun::CloseKeys() {
  if (keys_ >= 0) close(keys_);
  keys_ = -1;
}

std::string LiveRun::Transcript() const { return Slurp(streams_.Path() / "out"); }

bool LiveRun::WaitForTranscript(const std::string& text, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (Transcript().find(text) == std::string::npos) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(kPollInterval);
  }
  return true;
}

void LiveRun::Signal(int signal) { kill(child_, signal); }

ToolResult LiveRun::Wait(std::chrono::milliseconds limit, bool* timed_out) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  int status = 0;
  *timed_out = false;
  for (;;) {
    siginfo_t info{};
    // WNOWAIT leaves the ended child for Reap to collect with its status. While it still runs,
    // WNOHANG returns at once and si_pid stays 0.
    waitid(P_PID, child_, &info, WEXITED | WNOHANG | WNOWAIT);
    if (info.si_pid == child_) break;
    if (std::chrono::steady_clock::now() > deadline) {
      *timed_out = true;
      kill(child_, SIGKILL);
      break;
    }
    std::this_thread::sleep_for(kPollInterval);
  }
  Reap(&status);
  ToolResult result;
  if (WIFEXITED(status)) result.exit_status = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
  // Read only after Reap has joined the copier; before that the last output may not be in the
  // file.
  result.transcript = Transcript();
  result.errors = Slurp(streams_.Path() / "err");
  return result;
}

ToolResult RunToolWithin(const std::filesystem::path& folder, const std::string& keys,
                         const std::map<std::string, std::string>& environment,
                         std::chrono::milliseconds limit, bool* timed_out, long file_size_limit) {
  LiveRun run(folder, environment, file_size_limit);
  run.Type(keys);
  // Closing the pipe lets a tool that asks for more keys see the end of input instead of waiting
  // until the limit.
  run.CloseKeys();
  return run.Wait(limit, timed_out);
}

}  // namespace brambler::testing
