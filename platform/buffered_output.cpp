#include "platform/buffered_output.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "platform/cp437.h"

namespace brambler {

void BufferedOutput::Append(std::string_view bytes) {
  buffer_.append(bytes);
  FlushIfLarge();
}

void BufferedOutput::AppendGlyphs(std::string_view glyphs) {
  AppendGlyphsAsUtf8(buffer_, glyphs);
  FlushIfLarge();
}

void BufferedOutput::AppendGlyph(std::uint8_t glyph) {
  if (glyph >= 32 && glyph < 127) {
    buffer_.push_back(static_cast<char>(glyph));
  } else {
    AppendUtf8(buffer_, Cp437Glyph(glyph));
  }
  FlushIfLarge();
}

void BufferedOutput::Flush() {
  std::size_t sent = 0;
  while (!failed_ && sent < buffer_.size()) {
    ssize_t n = ::write(fd_, buffer_.data() + sent, buffer_.size() - sent);
    if (n > 0) {
      sent += static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      // Only a stop signal interrupts a write: a reader that does not read
      // within the wait gets nothing more, so the run can end.
      pollfd writable{fd_, POLLOUT, 0};
      if (::poll(&writable, 1, kStopWaitMs) <= 0) failed_ = true;
    } else {
      failed_ = true;
    }
  }
  buffer_.clear();
}

}  // namespace brambler
