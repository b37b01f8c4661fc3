#pragma once

#include <stdexcept>
#include <string>

namespace brambler {

// The error codes of the system, named after their messages.
namespace errors {
inline constexpr int kIllegalFunctionCall = 5;
inline constexpr int kOverflow = 6;
inline constexpr int kOutOfStringSpace = 14;
inline constexpr int kDeviceTimeout = 24;
inline constexpr int kDeviceFault = 25;
inline constexpr int kOutOfPaper = 27;
inline constexpr int kBadFileNumber = 52;
inline constexpr int kFileNotFound = 53;
inline constexpr int kBadFileMode = 54;
inline constexpr int kFileAlreadyOpen = 55;
inline constexpr int kDeviceIoError = 57;
inline constexpr int kFileAlreadyExists = 58;
inline constexpr int kDiskFull = 61;
inline constexpr int kInputPastEnd = 62;
inline constexpr int kBadFileName = 64;
inline constexpr int kTooManyFiles = 67;
inline constexpr int kDeviceUnavailable = 68;
inline constexpr int kDiskWriteProtect = 70;
inline constexpr int kDiskNotReady = 71;
inline constexpr int kDiskMediaError = 72;
}  // namespace errors

// The one failure of the system: an error code of the message table and the
// number of the place that raised it. Thrown where the failure happens and
// caught only by the run's error trap.
class RunError : public std::runtime_error {
 public:
  RunError(int code, int location)
      : std::runtime_error("error " + std::to_string(code) + " in line " +
                           std::to_string(location)),
        code_(code),
        location_(location) {}

  int Code() const { return code_; }
  int Location() const { return location_; }

 private:
  int code_;
  int location_;
};

}  // namespace brambler
