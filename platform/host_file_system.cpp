#include "platform/host_file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/descriptor_files.h"
#include "platform/run_error.h"

namespace brambler {
namespace {

bool IsRegularFile(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// A file its owner protected: one this user may not write, or one without any
// write permission, which even root does not replace.
bool IsProtected(const std::string& path) {
  struct stat info;
  if (::stat(path.c_str(), &info) != 0) return false;
  if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return true;
  return ::access(path.c_str(), W_OK) != 0 && (errno == EACCES || errno == EROFS);
}

int CreateErrorCode(int host_errno) {
  if (host_errno == ENOENT) return errors::kDiskNotReady;
  return host_errno == ENXIO ? errors::kDeviceIoError
                             : HostErrorCode(host_errno, errors::kTooManyFiles);
}

// A named pipe or a device of that name is written, not replaced. Not
// waiting: a named pipe that nobody reads must not hang the run.
int OpenExisting(const std::string& path, int* fd) {
  *fd = ::open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  return *fd < 0 ? CreateErrorCode(errno) : 0;
}

// A new file beside path, then put in its place in one step, so the old file
// is gone only once its successor stands.
int Replace(const std::string& folder, const std::string& path, int* fd) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string spare =
        folder + "/.brambler-" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
    *fd = ::open(spare.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (*fd < 0 && errno == EEXIST) continue;
    if (*fd < 0) return CreateErrorCode(errno);
    if (::rename(spare.c_str(), path.c_str()) == 0) return 0;
    const int code = CreateErrorCode(errno);
    ::close(*fd);
    ::unlink(spare.c_str());
    *fd = -1;
    return code;
  }
  return errors::kTooManyFiles;
}

}  // namespace

HostFileSystem::HostFileSystem(DriveLookup drive_folder, const StopSignals* stops)
    : drive_folder_(std::move(drive_folder)), stops_(stops) {}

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
  // The exact spelling wins: where it names a regular file, no listing is read.
  if (IsRegularFile(folder + "/" + std::string(name))) {
    entry->assign(name);
    return 0;
  }
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) {
    return (errno == ENOENT || errno == ENOTDIR) ? errors::kDiskNotReady
                                                 : HostErrorCode(errno, errors::kDiskNotReady);
  }
  std::vector<std::string> names;
  for (;;) {
    // Only readdir's own failure counts; an entry that stat cannot reach
    // (a dangling link) is skipped.
    errno = 0;
    const dirent* item = ::readdir(dir);
    if (item == nullptr) break;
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
  if (identity != nullptr) *identity = IdentityOf(info);
  return 0;
}

int HostFileSystem::OpenInput(char drive, std::string_view name, std::unique_ptr<InputFile>* file) {
  std::string folder, entry;
  if (const int code = Folder(drive, &folder)) return code;
  if (const int code = Match(folder, name, &entry)) return code;
  const int fd = ::open((folder + "/" + entry).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    return errno == ENOENT ? errors::kFileNotFound : HostErrorCode(errno, errors::kDeviceIoError);
  *file = std::make_unique<DescriptorInput>(fd, Ownership::kOwned, stops_);
  return 0;
}

int HostFileSystem::Create(char drive, std::string_view name, std::unique_ptr<OutputFile>* file) {
  std::string folder, entry;
  if (const int code = Folder(drive, &folder)) return code;
  const int found = Match(folder, name, &entry);
  if (found != 0 && found != errors::kFileNotFound) return found;
  const std::string matched = folder + "/" + entry;
  if (found == 0 && IsProtected(matched)) return errors::kDiskWriteProtect;
  const std::string path = folder + "/" + std::string(name);
  struct stat there;
  const bool exists = ::lstat(path.c_str(), &there) == 0;
  int fd = -1;
  int code = 0;
  if (exists && (S_ISFIFO(there.st_mode) || S_ISCHR(there.st_mode))) {
    // Left non-blocking: the writes wait for a slow reader themselves.
    code = OpenExisting(path, &fd);
  } else if (found == 0 && entry == name) {
    code = Replace(folder, path, &fd);
  } else {
    // Whatever else stands under the name as typed (a folder, a dangling
    // link) makes the creation fail before anything is removed.
    fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) code = CreateErrorCode(errno);
    // The file of another spelling goes once the new one stands.
    if (fd >= 0 && found == 0 && ::unlink(matched.c_str()) != 0 && errno != ENOENT) {
      code = HostErrorCode(errno, errors::kTooManyFiles);
      ::close(fd);
      ::unlink(path.c_str());
    }
  }
  if (code != 0) return code;
  *file =
      std::make_unique<DescriptorOutput>(fd, Ownership::kOwned, errors::kDiskMediaError, stops_);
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
