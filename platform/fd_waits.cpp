/*
 * Writes to and waits on descriptors in slices of kSliceMs, looking at the stop signals between
 * them so that a stop ends the wait.
 */
#include "platform/fd_waits.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "platform/stop_signals.h"

namespace brambler {

namespace {

// A stop signal that comes just before poll() is still seen this soon.
constexpr int kSliceMs = 100;

}  // namespace

int WriteWaiting(int fd, const void* data, std::size_t size, const StopSignals* stops) {
  const char* bytes = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t put = ::write(fd, bytes, size);
    if (put > 0) {
      bytes += put;
      size -= static_cast<std::size_t>(put);
      continue;
    }
    // A write that gives 0 does not set errno, so it gets a code here.
    const int failure = put == 0 ? EIO : errno;
    if (failure != EINTR && failure != EAGAIN && failure != EWOULDBLOCK) return failure;
    // Without stops the wait lasts as long as the reader takes.
    if (stops != nullptr && stops->Caught() != 0) return EINTR;
    // An interrupted write is tried again at once; only a full descriptor is waited for.
    if (failure != EINTR) {
      pollfd writable{fd, POLLOUT, 0};
      ::poll(&writable, 1, kSliceMs);
    }
  }
  return 0;
}

bool WaitReadable(int fd, const StopSignals& stops) {
  for (;;) {
    if (stops.Caught() != 0) return false;
    pollfd readable{fd, POLLIN, 0};
    const int ready = ::poll(&readable, 1, kSliceMs);
    if (ready > 0 || (ready < 0 && errno != EINTR)) return true;
  }
}

}  // namespace brambler
