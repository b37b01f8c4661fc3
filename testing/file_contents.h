#pragma once

#include <unistd.h>

#include <cstdio>
#include <string>

namespace brambler {

// For tests: everything a file holds from its start, whatever was read of it
// before or where it was left.
inline std::string FileContents(int fd) {
  std::string out;
  char buffer[4096];
  ssize_t n;
  off_t offset = 0;
  while ((n = ::pread(fd, buffer, sizeof buffer, offset)) > 0) {
    out.append(buffer, static_cast<std::size_t>(n));
    offset += n;
  }
  return out;
}

inline std::string FileContents(std::FILE* file) { return FileContents(fileno(file)); }

}  // namespace brambler
