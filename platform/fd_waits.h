#pragma once

#include <cstddef>

namespace brambler {

class StopSignals;

// Writes all of size bytes to fd, waiting as long as the reader of a pipe
// takes, in short slices so that a caught stop signal ends the wait at once.
// A file descriptor that can make a writer wait should be non-blocking, so
// that a signal that comes just before a write cannot be missed. Gives 0, or
// the errno of the failure; EINTR when a stop signal ended it.
int WriteWaiting(int fd, const void* data, std::size_t size, const StopSignals* stops);

// Waits in the same slices until fd has bytes, its end or a failure for a
// read to tell: false when a stop signal came first. A signal caught between
// a look at the note and a read that blocks would otherwise go unseen until
// input came.
bool WaitReadable(int fd, const StopSignals& stops);

}  // namespace brambler
