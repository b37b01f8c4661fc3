#pragma once

#include "platform/file_system.h"
#include "platform/stop_signals.h"

namespace brambler {

// Files named by host paths exactly as given, as the shell passes them: any
// folder, any length, no drives and no 8 + 3 rule. The drive is always 0.
// "-" is standard input to find and read and standard output to create.
class HostPathFiles : public FileSystem {
 public:
  // A stop signal ends a read that waits (a pipe, a terminal) as its end.
  explicit HostPathFiles(const StopSignals& stops) : stops_(stops) {}

  // A file that can be read: a folder is not found; the identity follows links.
  int Find(char drive, std::string_view path, FileIdentity* identity) override;
  int OpenInput(char drive, std::string_view path, std::unique_ptr<InputFile>* file) override;
  // Truncated or made anew, through a link as a shell's redirection is.
  int Create(char drive, std::string_view path, std::unique_ptr<OutputFile>* file) override;
  // Paths are never renamed.
  int Rename(char drive, std::string_view old_path, std::string_view new_path) override;
  // When it is a plain file: appending to an input would read itself forever.
  std::optional<FileIdentity> StandardOutputFile() override;

 private:
  const StopSignals& stops_;
};

}  // namespace brambler
