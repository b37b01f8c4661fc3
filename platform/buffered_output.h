#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace brambler {

// Output to a file descriptor, collected and sent with as few write() calls
// as possible: on Flush, and by itself once the buffer grows large. A failed
// write (a closed pipe, a vanished terminal) drops the output from then on.
class BufferedOutput {
 public:
  static constexpr std::size_t kFlushThreshold = 16 * 1024;
  // How long a write cut short by a stop signal waits for the reader.
  static constexpr int kStopWaitMs = 500;

  explicit BufferedOutput(int fd) : fd_(fd) {}

  void Append(std::string_view bytes);
  // The screen's glyphs in UTF-8, never a control byte.
  void AppendGlyphs(std::string_view glyphs);
  void AppendGlyph(std::uint8_t glyph);
  void Append(char byte) {
    buffer_.push_back(byte);
    FlushIfLarge();
  }
  void Flush();
  bool Failed() const { return failed_; }
  std::size_t Pending() const { return buffer_.size(); }

 private:
  void FlushIfLarge() {
    if (buffer_.size() >= kFlushThreshold) Flush();
  }

  int fd_;
  std::string buffer_;
  bool failed_ = false;
};

}  // namespace brambler
