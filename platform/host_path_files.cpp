/*
 * Finds, reads and creates files by host path, turning errno values into run error codes. Find and
 * OpenInput share one opening routine that also turns folders away, while Create opens its path
 * directly. Opened descriptors pass to stream objects that own them and watch the stop signals;
 * for "-" the streams borrow the process's standard descriptors instead.
 */
#include "platform/host_path_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/descriptor_files.h"
#include "platform/run_error.h"

namespace brambler {
namespace {

constexpr std::string_view kStandardStream = "-";

int ReadingError(int host_errno) {
  switch (host_errno) {
    case ENOENT:
    case ENOTDIR:
      return errors::kFileNotFound;
    case ENAMETOOLONG:
      return errors::kBadFileName;
    default:
      return HostErrorCode(host_errno, errors::kDeviceIoError);
  }
}

// Since the open would create a missing file, ENOENT here points to a missing folder on the way.
// It is therefore a bad name, where reading reports a file not found.
int CreatingError(int host_errno) {
  switch (host_errno) {
    case ENOENT:
    case ENOTDIR:
    case EISDIR:
    case ENAMETOOLONG:
      return errors::kBadFileName;
    case ENXIO:  // a named pipe that nobody reads
      return errors::kDeviceIoError;
    default:
      return HostErrorCode(host_errno, errors::kTooManyFiles);
  }
}

// The descriptor's identity; a folder is no file to read.
int Identify(int fd, FileIdentity* identity) {
  // Asking the descriptor rather than the path ties the identity to the file that was opened, even
  // if the path is renamed meanwhile.
  struct stat info;
  if (::fstat(fd, &info) != 0) return HostErrorCode(errno, errors::kDeviceIoError);
  // Opening a folder read-only succeeds on the host, so it has to be turned away here.
  if (S_ISDIR(info.st_mode)) return errors::kFileNotFound;
  if (identity != nullptr) *identity = IdentityOf(info);
  return 0;
}

// Opens path to read; a named pipe without a writer does not wait when
// only asked whether it is there.
int OpenToRead(std::string_view path, bool wait, int* fd) {
  // Without this check open would fail with ENOENT, and an empty path would be reported as
  // kFileNotFound.
  if (path.empty()) return errors::kBadFileName;
  // A string_view need not end in a zero byte, which open requires.
  const std::string host(path);
  *fd = ::open(host.c_str(), O_RDONLY | O_CLOEXEC | (wait ? 0 : O_NONBLOCK));
  if (*fd < 0) return ReadingError(errno);
  if (const int code = Identify(*fd, nullptr)) {
    ::close(*fd);
    // On failure *fd no longer names an open descriptor, so callers must return without using or
    // closing it.
    return code;
  }
  return 0;
}

}  // namespace

int HostPathFiles::Find(char, std::string_view path, FileIdentity* identity) {
  if (path == kStandardStream) return Identify(STDIN_FILENO, identity);
  int fd = -1;
  // Find opens the file instead of just looking at it, so a file without read permission fails
  // here and not later in OpenInput.
  if (const int code = OpenToRead(path, false, &fd)) return code;
  const int code = Identify(fd, identity);
  ::close(fd);
  return code;
}

int HostPathFiles::OpenInput(char, std::string_view path, std::unique_ptr<InputFile>* file) {
  if (path == kStandardStream) {
    // Standard input may be redirected from a folder, which is refused like a folder given by
    // path.
    if (const int code = Identify(STDIN_FILENO, nullptr)) return code;
    *file = std::make_unique<DescriptorInput>(STDIN_FILENO, Ownership::kBorrowed, &stops_);
    return 0;
  }
  int fd = -1;
  // With waiting on, opening a named pipe blocks until a writer opens it.
  if (const int code = OpenToRead(path, true, &fd)) return code;
  *file = std::make_unique<DescriptorInput>(fd, Ownership::kOwned, &stops_);
  return 0;
}

int HostPathFiles::Create(char, std::string_view path, std::unique_ptr<OutputFile>* file) {
  if (path == kStandardStream) {
    *file = std::make_unique<DescriptorOutput>(STDOUT_FILENO, Ownership::kBorrowed,
                                               errors::kDeviceIoError, &stops_);
    return 0;
  }
  if (path.empty()) return errors::kBadFileName;
  const std::string host(path);
  // Not waiting: a named pipe that nobody reads must not hang the run.
  const int fd = ::open(host.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK, 0666);
  if (fd < 0) return CreatingError(errno);
  // Left non-blocking: the writes wait for a slow reader themselves.
  *file =
      std::make_unique<DescriptorOutput>(fd, Ownership::kOwned, errors::kDeviceIoError, &stops_);
  return 0;
}

std::optional<FileIdentity> HostPathFiles::StandardOutputFile() {
  struct stat info;
  // A pipe, a terminal or a closed descriptor gives no identity.
  if (::fstat(STDOUT_FILENO, &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  return IdentityOf(info);
}

int HostPathFiles::Rename(char, std::string_view, std::string_view) { return errors::kBadFileName; }

}  // namespace brambler
