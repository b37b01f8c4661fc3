#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace brambler::testing {

// What one run of the built tool left behind.
struct ToolResult {
  int exit_status = -1;    // -1 when it did not exit normally
  int signal = 0;          // the signal that ended it, if any
  std::string transcript;  // standard output: the console transcript
  std::string errors;      // standard error
};

// A scratch folder, removed with the object.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  const std::filesystem::path& Path() const { return path_; }
  void Write(const std::string& name, const std::string& bytes) const;
  std::string Read(const std::string& name) const;
  bool Exists(const std::string& name) const;

 private:
  std::filesystem::path path_;
};

// Runs the tool in folder with the keys as its standard input, the given
// arguments and extra environment variables.
ToolResult RunTool(const std::filesystem::path& folder, const std::string& keys,
                   const std::map<std::string, std::string>& environment = {},
                   const std::vector<std::string>& arguments = {});

// The program text as DOS saves it: CR LF after every line, then byte 26.
std::string DosText(const std::vector<std::string>& lines);

}  // namespace brambler::testing
