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

  // Bytes as they are: a short text is copied straight behind the others,
  // where it always has room, as nothing kept reaches the threshold.
  [[gnu::always_inline]] void Append(std::string_view bytes) {
    if (bytes.size() > kShortText) {
      AppendLong(bytes);
      return;
    }
    const std::size_t size = size_;
    CopyShort(buffer_.get() + size, bytes.data(), bytes.size());
    Took(size + bytes.size());
  }
  // Bytes and a LF behind them, taken at once.
  [[gnu::always_inline]] void AppendLine(std::string_view bytes) {
    static_assert(kShortText + 1 <= kRoom - kFlushThreshold);
    if (bytes.size() > kShortText) {
      AppendLongLine(bytes);
      return;
    }
    const std::size_t size = size_ + bytes.size();
    CopyShort(buffer_.get() + size_, bytes.data(), bytes.size());
    buffer_[size] = '\n';
    Took(size + 1);
  }
  void Append(char byte) {
    const std::size_t size = size_;
    buffer_[size] = byte;
    Took(size + 1);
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
  // The longest text CopyShort copies without a call: longer ones, which are
  // rare, go out of line, so that a short one needs no registers saved.
  static constexpr std::size_t kShortText = 64;
  static_assert(kShortText <= kRoom - kFlushThreshold);

  // The bytes kept now size, sent once they reach the threshold.
  void Took(std::size_t size) {
    size_ = size;
    if (size >= kFlushThreshold) Flush();
  }
  void AppendLong(std::string_view bytes);
  void AppendLongLine(std::string_view bytes);
  void Send(const char* bytes, std::size_t size);

  int fd_;
  std::unique_ptr<char[]> buffer_;
  std::size_t size_ = 0;
  std::string glyphs_;  // a text's glyphs in UTF-8 on their way into the buffer
  bool failed_ = false;
};

}  // namespace brambler
