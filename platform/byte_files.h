#pragma once

#include <cstddef>
#include <cstdint>

namespace brambler {

// An open host file read from its start. Read gives the number of bytes
// placed in the buffer (0 at the end of the file), or minus an error code
// (70, 71, 72) on a disk fault.
class InputFile {
 public:
  virtual ~InputFile() = default;
  virtual long Read(std::uint8_t* buffer, std::size_t size) = 0;
};

// A host file created anew for output. Write and Close give 0, or an error
// code of the system (61 disk full, 70, 71, 72) when the host refuses.
class OutputFile {
 public:
  virtual ~OutputFile() = default;
  virtual int Write(const std::uint8_t* data, std::size_t size) = 0;
  virtual int Close() = 0;
};

}  // namespace brambler
