#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/short_copy.h"

namespace brambler {

// Output to a file descriptor, collected and sent with as few write() calls
// as possible: on Flush, and by itself once the buffer grows large. A failed
// write (a closed pipe, a vanished terminal) drops the output from then on.
class BufferedOutput {
 public:
  static constexpr std::size_t kFlushThreshold = 16 * 1024;
  // How long a write cut short by a stop signal waits for the reader.
  static constexpr int kStopWaitMs = 500;

  explicit BufferedOutput(int fd) : fd_(fd), buffer_(new char[kRoom]) {}

  // Bytes as they are: a short text is copied straight behind the others.
  [[gnu::always_inline]] void Append(std::string_view bytes) {
    if (bytes.size() > kRoom - size_) {
      AppendLong(bytes);
      return;
    }
    CopyShort(buffer_.get() + size_, bytes.data(), bytes.size());
    size_ += bytes.size();
    if (size_ >= kFlushThreshold) Flush();
  }
  // Nothing kept reaches the threshold, so a byte always has room.
  void Append(char byte) {
    buffer_[size_++] = byte;
    if (size_ >= kFlushThreshold) Flush();
  }
  // The screen's glyphs in UTF-8, never a control byte.
  void AppendGlyphs(std::string_view glyphs);
  void AppendGlyph(std::uint8_t glyph);
  void Flush();
  bool Failed() const { return failed_; }
  std::size_t Pending() const { return size_; }

 private:
  // Every text shorter than the threshold fits behind what is kept.
  static constexpr std::size_t kRoom = 2 * kFlushThreshold;

  void AppendLong(std::string_view bytes);
  void Send(const char* bytes, std::size_t size);

  int fd_;
  std::unique_ptr<char[]> buffer_;
  std::size_t size_ = 0;
  std::string glyphs_;  // a text's glyphs in UTF-8 on their way into the buffer
  bool failed_ = false;
};

}  // namespace brambler
