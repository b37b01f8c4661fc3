#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace brambler {

// Drives and files in memory, for tests. Records what was created and
// removed ("A:PROG.LST", or "PROG.LST" on the current drive) and can be told
// to fail like a faulty disk.
class FakeFileSystem : public FileSystem {
 public:
  FakeFileSystem();

  void AddDrive(char letter);  // the current drive is always there
  void AddFile(char drive, const std::string& name, const std::string& bytes);
  // The bytes of the file of exactly this name, as written so far.
  std::optional<std::string> Contents(char drive, const std::string& name) const;
  std::vector<std::string> Names(char drive) const;
  // Every later Find, OpenInput, Create and Rename gives code (0: none).
  void FailOpenings(int code) { opening_fault_ = code; }
  // Every later Read, Write and Close of the files opened gives code.
  void FailData(int code) { data_fault_ = code; }

  const std::vector<std::string>& Created() const { return created_; }
  const std::vector<std::string>& Removed() const { return removed_; }

  int Find(char drive, std::string_view name, FileIdentity* identity) override;
  int OpenInput(char drive, std::string_view name, std::unique_ptr<InputFile>* file) override;
  int Create(char drive, std::string_view name, std::unique_ptr<OutputFile>* file) override;
  int Rename(char drive, std::string_view old_name, std::string_view new_name) override;

 private:
  struct Stored {
    std::string bytes;
    std::uint64_t inode;
  };
  using Key = std::pair<char, std::string>;

  int Locate(char drive, std::string_view name, Key* key) const;
  static std::string Label(char drive, std::string_view name);

  std::set<char> drives_;
  std::map<Key, std::shared_ptr<Stored>> files_;
  std::uint64_t next_inode_ = 1;
  int opening_fault_ = 0;
  int data_fault_ = 0;
  std::vector<std::string> created_;
  std::vector<std::string> removed_;
};

}  // namespace brambler
