#pragma once

#include <cstdint>

namespace brambler {

// Which host file a name reaches, so that two names of one file are known.
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  bool operator==(const FileIdentity&) const = default;
};

}  // namespace brambler
