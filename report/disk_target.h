#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "platform/byte_files.h"
#include "report/print_target.h"

namespace brambler {

// The bytes a disk file receives: the system's own, or host text, which is
// the same with every CR LF a LF and without the end-of-file mark and filler.
enum class FileForm { kDos, kText };

// A disk file as a print destination, written in whole 128-byte records.
// Many records are gathered before each write to the host; the file is
// complete only after Close, which adds the end-of-file mark and the filler.
class DiskTarget : public PrintTarget {
 public:
  static constexpr std::size_t kRecordSize = 128;
  static constexpr std::size_t kBufferSize = 512 * kRecordSize;

  explicit DiskTarget(std::unique_ptr<OutputFile> file, FileForm form = FileForm::kDos);

  void WriteChar(std::uint8_t byte) override;
  int CurrentColumn() const override;
  int LineWidth() const override;
  void EndLine() override;
  void WriteChars(std::string_view text) override;
  void WritePrinting(std::string_view text) override;
  void WriteLine(std::string_view text) override;
  // In the system's own form, where a line's bytes go as they are.
  std::span<char> LinesRoom() override;
  void EndLinesInRoom(char* end) override;

  // Throws the host's code when the last records or the close are refused;
  // the file counts as closed either way.
  void Close();
  bool IsOpen() const;

 private:
  // Into the buffer; each buffer filled is written to the host at once.
  void Buffer(std::string_view bytes);
  void BufferAsText(std::string_view bytes);
  // last: the last CR of bytes, or nullptr.
  void FollowColumn(std::string_view bytes, const void* last);
  bool FollowsReturn(std::string_view text) const;
  void WriteHostTextLine(std::string_view text);
  void WriteHostTextLineOfAnySize(std::string_view text);
  // Room for text and two bytes of line end in an open file's buffer.
  bool FitsWithItsEnd(std::size_t size) const;
  void CopyLine(std::string_view text, std::string_view line_end);
  void WriteLineInSteps(std::string_view text);
  // The buffered records to the host; a refusal raises location.
  void WriteRecords(int location);
  [[noreturn]] void Refuse(int code, int location);
  void RequireOpen() const;

  std::unique_ptr<OutputFile> file_;
  FileForm form_;
  std::unique_ptr<std::uint8_t[]> buffer_;
  std::size_t used_ = 0;
  std::uint8_t count_ = 0;  // characters since the line began; starts over after 256
  bool open_ = true;
};

}  // namespace brambler
