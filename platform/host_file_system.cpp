#include "platform/host_file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

#include "platform/run_error.h"

namespace brambler {
namespace {

class HostInputFile : public InputFile {
 public:
  explicit HostInputFile(int fd) : fd_(fd) {}
  ~HostInputFile() override { ::close(fd_); }

  long Read(std::uint8_t* buffer, std::size_t size) override {
    std::size_t filled = 0;
    while (filled < size) {
      const ssize_t got = ::read(fd_, buffer + filled, size - filled);
      if (got == 0) break;
      if (got < 0) {
        if (errno == EINTR) continue;
        return -HostErrorCode(errno, errors::kDiskMediaError);
      }
      filled += static_cast<std::size_t>(got);
    }
    return static_cast<long>(filled);
  }

 private:
  int fd_;
};

class HostOutputFile : public OutputFile {
 public:
  explicit HostOutputFile(int fd) : fd_(fd) {}
  ~HostOutputFile() override {
    if (fd_ >= 0) ::close(fd_);
  }

  int Write(const std::uint8_t* data, std::size_t size) override {
    if (fd_ < 0) return errors::kDiskMediaError;
    while (size > 0) {
      const ssize_t put = ::write(fd_, data, size);
      if (put < 0) {
        if (errno == EINTR) continue;
        return HostErrorCode(errno, errors::kDiskMediaError);
      }
      data += put;
      size -= static_cast<std::size_t>(put);
    }
    return 0;
  }

  int Close() override {
    if (fd_ < 0) return 0;
    const int result = ::close(fd_);
    fd_ = -1;
    return result == 0 ? 0 : HostErrorCode(errno, errors::kDiskMediaError);
  }

 private:
  int fd_;
};

bool IsRegularFile(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

int HostErrorCode(int host_errno, int fallback) {
  switch (host_errno) {
    case EACCES:
    case EROFS:
    case EPERM:
      return errors::kDiskWriteProtect;
    case ENOSPC:
    case EFBIG:
      return errors::kDiskFull;
    case EMFILE:
    case ENFILE:
      return errors::kTooManyFiles;
    case EIO:
      return errors::kDiskMediaError;
    default:
      return fallback;
  }
}

HostFileSystem::HostFileSystem(DriveLookup drive_folder) : drive_folder_(std::move(drive_folder)) {}

int HostFileSystem::Folder(char drive, std::string* folder) const {
  if (drive == 0) {
    *folder = ".";
    return 0;
  }
  const std::optional<std::string> found = drive_folder_ ? drive_folder_(drive) : std::nullopt;
  if (!found || found->empty()) return errors::kDiskNotReady;
  *folder = *found;
  return 0;
}

int HostFileSystem::Match(const std::string& folder, std::string_view name,
                          std::string* entry) const {
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) {
    return (errno == ENOENT || errno == ENOTDIR) ? errors::kDiskNotReady
                                                 : HostErrorCode(errno, errors::kDiskNotReady);
  }
  std::vector<std::string> names;
  errno = 0;
  while (const dirent* item = ::readdir(dir)) {
    const std::string candidate = item->d_name;
    if (candidate.size() == name.size() && IsRegularFile(folder + "/" + candidate)) {
      names.push_back(candidate);
    }
  }
  const int read_errno = errno;
  ::closedir(dir);
  if (read_errno != 0) return HostErrorCode(read_errno, errors::kDiskMediaError);
  *entry = PickFileName(name, names);
  return entry->empty() ? errors::kFileNotFound : 0;
}

int HostFileSystem::Find(char drive, std::string_view name, FileIdentity* identity) {
  std::string folder, entry;
  if (const int code = Folder(drive, &folder)) return code;
  if (const int code = Match(folder, name, &entry)) return code;
  struct stat info;
  if (::stat((folder + "/" + entry).c_str(), &info) != 0) {
    return errno == ENOENT ? errors::kFileNotFound : HostErrorCode(errno, errors::kDeviceIoError);
  }
  if (identity != nullptr) {
    identity->device = static_cast<std::uint64_t>(info.st_dev);
    identity->inode = static_cast<std::uint64_t>(info.st_ino);
  }
  return 0;
}

int HostFileSystem::OpenInput(char drive, std::string_view name, std::unique_ptr<InputFile>* file) {
  std::string folder, entry;
  if (const int code = Folder(drive, &folder)) return code;
  if (const int code = Match(folder, name, &entry)) return code;
  const int fd = ::open((folder + "/" + entry).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    return errno == ENOENT ? errors::kFileNotFound : HostErrorCode(errno, errors::kDeviceIoError);
  *file = std::make_unique<HostInputFile>(fd);
  return 0;
}

int HostFileSystem::Create(char drive, std::string_view name, std::unique_ptr<OutputFile>* file) {
  std::string folder, entry;
  if (const int code = Folder(drive, &folder)) return code;
  const int found = Match(folder, name, &entry);
  if (found != 0 && found != errors::kFileNotFound) return found;
  if (found == 0 && ::unlink((folder + "/" + entry).c_str()) != 0 && errno != ENOENT) {
    return HostErrorCode(errno, errors::kTooManyFiles);
  }
  const std::string path = folder + "/" + std::string(name);
  // Not waiting: a named pipe of that name that nobody reads must not hang the run.
  const int fd = ::open(path.c_str(),
                        O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0666);
  if (fd < 0) {
    if (errno == ENOENT) return errors::kDiskNotReady;
    return errno == ENXIO ? errors::kDeviceIoError : HostErrorCode(errno, errors::kTooManyFiles);
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  *file = std::make_unique<HostOutputFile>(fd);
  return 0;
}

int HostFileSystem::Rename(char drive, std::string_view old_name, std::string_view new_name) {
  std::string folder, entry;
  if (const int code = Folder(drive, &folder)) return code;
  if (const int code = Match(folder, old_name, &entry)) return code;
  const std::string to = folder + "/" + std::string(new_name);
  if (std::rename((folder + "/" + entry).c_str(), to.c_str()) != 0) {
    return HostErrorCode(errno, errors::kDeviceIoError);
  }
  return 0;
}

}  // namespace brambler
