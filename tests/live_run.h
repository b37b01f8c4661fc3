#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "tests/tool_run.h"

namespace brambler::testing {

// The built tool running while the test acts on it: its keys come through a
// pipe that stays open until CloseKeys, so it can be caught waiting at a
// question; its console transcript goes to a file that can be read meanwhile.
class LiveRun {
 public:
  // file_size_limit, in bytes, caps every file the tool writes (writes past
  // it fail with EFBIG); negative for no cap. The keys are standard input
  // also when arguments are given.
  explicit LiveRun(const std::filesystem::path& folder,
                   const std::map<std::string, std::string>& environment = {},
                   long file_size_limit = -1, std::vector<std::string> arguments = {});
  ~LiveRun();  // a run still going is killed
  LiveRun(const LiveRun&) = delete;
  LiveRun& operator=(const LiveRun&) = delete;

  pid_t Pid() const { return child_; }
  void Type(const std::string& keys);
  void CloseKeys();
  std::string Transcript() const;
  // False when the text has not shown within the limit.
  bool WaitForTranscript(const std::string& text, std::chrono::milliseconds limit);
  void Signal(int signal);
  // The run's end, waited for at most limit; a run still going then is
  // killed and reported with timed_out set.
  ToolResult Wait(std::chrono::milliseconds limit, bool* timed_out);

 private:
  void Reap(int* status);

  ScratchFolder streams_;
  pid_t child_ = -1;
  int keys_ = -1;
  // Copies the console output to the transcript file; the tool's own file-size
  // cap must not cut the transcript.
  std::thread copier_;
};

// The whole run with the keys typed at once, ended after limit at the latest.
ToolResult RunToolWithin(const std::filesystem::path& folder, const std::string& keys,
                         const std::map<std::string, std::string>& environment,
                         std::chrono::milliseconds limit, bool* timed_out,
                         long file_size_limit = -1);

}  // namespace brambler::testing
