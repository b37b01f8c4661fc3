/*
 * Keeps drives and files in memory, so that tests can run file operations without a disk. Find,
 * OpenInput, Create and Rename first go through Locate, which settles the fault code, the drive
 * and the stored name. Opened files refer to the file system's data fault, so FailData also
 * reaches files already open, and the file system must outlive them.
 */
#include "testing/fake_file_system.h"

#include <algorithm>
#include <cstring>

#include "platform/run_error.h"

namespace brambler {
namespace {

class FakeInput : public InputFile {
 public:
  FakeInput(std::string bytes, const int& fault) : bytes_(std::move(bytes)), fault_(fault) {}

  long Read(std::uint8_t* buffer, std::size_t size) override {
    // A fault is given as a negative number because a result of zero or more is a byte count.
    if (fault_ != 0) return -fault_;
    // Ten bytes read four at a time give 4, 4, 2 and then 0 at the end.
    const std::size_t count = std::min(size, bytes_.size() - position_);
    std::memcpy(buffer, bytes_.data() + position_, count);
    position_ += count;
    return static_cast<long>(count);
  }

 private:
  std::string bytes_;
  std::size_t position_ = 0;
  const int& fault_;
};

template <typename Stored>
class FakeOutput : public OutputFile {
 public:
  FakeOutput(std::shared_ptr<Stored> stored, const int& fault)
      : stored_(std::move(stored)), fault_(fault) {}

  int Write(const std::uint8_t* data, std::size_t size) override {
    if (fault_ != 0) return fault_;
    stored_->bytes.append(reinterpret_cast<const char*>(data), size);
    return 0;
  }
  int Close() override { return fault_; }

 private:
  // Shared with the file table, so Contents sees each Write at once, and the record outlives its
  // removal from the table.
  std::shared_ptr<Stored> stored_;
  const int& fault_;
};

}  // namespace

FakeFileSystem::FakeFileSystem() { drives_.insert(0); }

void FakeFileSystem::AddDrive(char letter) { drives_.insert(letter); }

void FakeFileSystem::AddFile(char drive, const std::string& name, const std::string& bytes) {
  files_[{drive, name}] = std::make_shared<Stored>(Stored{bytes, next_inode_++});
}

std::optional<std::string> FakeFileSystem::Contents(char drive, const std::string& name) const {
  const auto found = files_.find({drive, name});
  if (found == files_.end()) return std::nullopt;
  return found->second->bytes;
}

std::vector<std::string> FakeFileSystem::Names(char drive) const {
  std::vector<std::string> names;
  // The map is ordered by drive and then name, so the names come out in ascending order.
  for (const auto& [key, stored] : files_) {
    if (key.first == drive) names.push_back(key.second);
  }
  return names;
}

std::string FakeFileSystem::Label(char drive, std::string_view name) {
  return drive == 0 ? std::string(name) : std::string(1, drive) + ":" + std::string(name);
}

int FakeFileSystem::Locate(char drive, std::string_view name, Key* key) const {
  // A set fault wins over a missing drive, and that over a missing file; key is written only on
  // success.
  if (opening_fault_ != 0) return opening_fault_;
  if (!drives_.contains(drive)) return errors::kDiskNotReady;
  const std::string entry = PickFileName(name, Names(drive));
  if (entry.empty()) return errors::kFileNotFound;
  *key = {drive, entry};
  return 0;
}

int FakeFileSystem::Find(char drive, std::string_view name, FileIdentity* identity) {
  Key key;
  if (const int code = Locate(drive, name, &key)) return code;
  if (identity != nullptr) *identity = FileIdentity{0, files_.at(key)->inode};
  return 0;
}

int FakeFileSystem::OpenInput(char drive, std::string_view name, std::unique_ptr<InputFile>* file) {
  Key key;
  if (const int code = Locate(drive, name, &key)) return code;
  *file = std::make_unique<FakeInput>(files_.at(key)->bytes, data_fault_);
  return 0;
}

int FakeFileSystem::Create(char drive, std::string_view name, std::unique_ptr<OutputFile>* file) {
  Key key;
  const int found = Locate(drive, name, &key);
  // A missing file is no obstacle to creating one, but any other code stops here before anything
  // is changed.
  if (found != 0 && found != errors::kFileNotFound) return found;
  if (found == 0) {
    files_.erase(key);
    removed_.push_back(Label(drive, key.second));
  }
  // The new file takes the name as given, not the stored spelling it replaces, and a fresh inode.
  auto stored = std::make_shared<Stored>(Stored{"", next_inode_++});
  files_[{drive, std::string(name)}] = stored;
  created_.push_back(Label(drive, name));
  *file = std::make_unique<FakeOutput<Stored>>(stored, data_fault_);
  return 0;
}

int FakeFileSystem::Rename(char drive, std::string_view old_name, std::string_view new_name) {
  Key key;
  if (const int code = Locate(drive, old_name, &key)) return code;
  // Holding the record across the erase keeps its bytes and inode, even when both names are the
  // same. A file already under the new name is replaced without an entry in removed_.
  auto stored = files_.at(key);
  files_.erase(key);
  files_[{drive, std::string(new_name)}] = stored;
  return 0;
}

}  // namespace brambler
