#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/byte_files.h"
#include "platform/file_identity.h"

namespace brambler {

// The drives and their files. A drive is a letter 'A'..'Y', or 0 for the
// current one; a file name is an 8 + 3 name without its filling blanks
// ("PROG.LST", "PROG"), matched without regard to case. Every operation gives
// 0 or an error code of the system: 53 no such file, 57 any other device
// failure, 61 disk full, 67 too many files, 70 write protected, 71 no disk in
// the drive, 72 media error.
class FileSystem {
 public:
  virtual ~FileSystem() = default;
  virtual int Find(char drive, std::string_view name, FileIdentity* identity) = 0;
  virtual int OpenInput(char drive, std::string_view name, std::unique_ptr<InputFile>* file) = 0;
  // Creates the file anew under the name as given; a file that the name
  // matches is removed first.
  virtual int Create(char drive, std::string_view name, std::unique_ptr<OutputFile>* file) = 0;
  virtual int Rename(char drive, std::string_view old_name, std::string_view new_name) = 0;
  // The plain file that standard output writes, for names that reach it.
  virtual std::optional<FileIdentity> StandardOutputFile() { return std::nullopt; }
};

// Of the names that equal wanted without regard to case, the one spelt
// exactly so, else the first in byte order; empty when none does.
inline std::string PickFileName(std::string_view wanted, const std::vector<std::string>& names) {
  auto upper = [](unsigned char c) { return (c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c; };
  auto same = [&](const std::string& name) {
    if (name.size() != wanted.size()) return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
      if (upper(name[i]) != upper(wanted[i])) return false;
    }
    return true;
  };
  std::string best;
  for (const std::string& name : names) {
    if (name == wanted) return name;
    if (same(name) && (best.empty() || name < best)) best = name;
  }
  return best;
}

}  // namespace brambler
