/*
 * Turns piped bytes into key codes: NextByte hands them out of a buffer that it refills by blocks,
 * and NextKey folds line ends into Enter.
 */
#include "platform/piped_keys.h"

#include <unistd.h>

#include <cerrno>

#include "platform/control_bytes.h"
#include "platform/fd_waits.h"
#include "platform/key_codes.h"

namespace brambler {

int PipedKeys::NextKey() {
  int byte = NextByte();
  // The CR has already given Enter, so its LF is dropped. The flag lasts between calls, so a pair
  // split over two reads still counts once.
  if (byte == kLineFeed && after_return_) byte = NextByte();
  after_return_ = byte == kCarriageReturn;
  if (byte < 0) return keys::kBreak;
  return byte == kLineFeed ? keys::kEnter : byte;
}

int PipedKeys::NextByte() {
  while (next_ == count_) {
    if (ended_ || !WaitReadable(fd_, signals_)) return -1;
    ssize_t n = ::read(fd_, buffer_.data(), buffer_.size());
    if (n > 0) {
      next_ = 0;
      count_ = static_cast<int>(n);
    } else if (n == 0 || errno != EINTR) {
      ended_ = true;
    }
  }
  return buffer_[static_cast<std::size_t>(next_++)];
}

}  // namespace brambler
