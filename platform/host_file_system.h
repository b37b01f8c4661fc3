#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/file_system.h"

namespace brambler {

class StopSignals;

// The drives as host folders: the current drive is the current folder, a
// letter is the folder that the lookup gives for it; a letter without one is
// a drive with no disk in it.
class HostFileSystem : public FileSystem {
 public:
  using DriveLookup = std::function<std::optional<std::string>(char letter)>;

  // A caught stop signal ends a long read or a wait for a pipe's reader.
  explicit HostFileSystem(DriveLookup drive_folder, const StopSignals* stops = nullptr);

  int Find(char drive, std::string_view name, FileIdentity* identity) override;
  int OpenInput(char drive, std::string_view name, std::unique_ptr<InputFile>* file) override;
  int Create(char drive, std::string_view name, std::unique_ptr<OutputFile>* file) override;
  int Rename(char drive, std::string_view old_name, std::string_view new_name) override;

 private:
  int Folder(char drive, std::string* folder) const;
  // The folder's regular file that the name matches, as it is spelt there.
  int Match(const std::string& folder, std::string_view name, std::string* entry) const;

  DriveLookup drive_folder_;
  const StopSignals* stops_;
};

}  // namespace brambler
