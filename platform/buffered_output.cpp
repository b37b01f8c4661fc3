#include "platform/buffered_output.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/cp437.h"

namespace brambler {

// What does not fit behind the buffer's bytes follows them at once.
[[gnu::noinline]] void BufferedOutput::AppendLong(std::string_view bytes) {
  if (bytes.size() > kRoom - size_) {
    Flush();
    if (bytes.size() > kRoom) {
      Send(bytes.data(), bytes.size());
      return;
    }
  }
  std::memcpy(buffer_.get() + size_, bytes.data(), bytes.size());
  Took(size_ + bytes.size());
}

[[gnu::noinline]] void BufferedOutput::AppendLongLine(std::string_view bytes) {
  AppendLong(bytes);
  Append('\n');
}

void BufferedOutput::AppendGlyphs(std::string_view glyphs) {
  glyphs_.clear();
  AppendGlyphsAsUtf8(glyphs_, glyphs);
  Append(glyphs_);
}

void BufferedOutput::AppendGlyph(std::uint8_t glyph) {
  if (glyph >= 32 && glyph < 127) {
    Append(static_cast<char>(glyph));
    return;
  }
  glyphs_.clear();
  AppendUtf8(glyphs_, Cp437Glyph(glyph));
  Append(glyphs_);
}

[[gnu::noinline]] void BufferedOutput::Flush() {
  Send(buffer_.get(), size_);
  size_ = 0;
}

void BufferedOutput::Send(const char* bytes, std::size_t size) {
  std::size_t sent = 0;
  while (!failed_ && sent < size) {
    ssize_t n = ::write(fd_, bytes + sent, size - sent);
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
}

}  // namespace brambler
