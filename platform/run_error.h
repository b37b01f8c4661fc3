#pragma once

#include <stdexcept>
#include <string>

namespace brambler {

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
