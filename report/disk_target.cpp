#include "report/disk_target.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/control_bytes.h"
#include "platform/error_locations.h"
#include "platform/run_error.h"

namespace brambler {
namespace {

constexpr unsigned char kFirstPrinting = 32;

constexpr std::string_view kDosLineEnd = "\r\n";
constexpr std::string_view kTextLineEnd = "\n";

}  // namespace

DiskTarget::DiskTarget(std::unique_ptr<OutputFile> file, FileForm form)
    : file_(std::move(file)),
      form_(form),
      buffer_(std::make_unique_for_overwrite<std::uint8_t[]>(kBufferSize)) {}

void DiskTarget::WriteChar(std::uint8_t byte) {
  char c = static_cast<char>(byte);
  DiskTarget::WriteChars(std::string_view(&c, 1));
}

int DiskTarget::CurrentColumn() const { return count_ + 1; }

int DiskTarget::LineWidth() const { return kNoLimit; }

void DiskTarget::EndLine() {
  RequireOpen();
  Buffer(form_ == FileForm::kText ? kTextLineEnd : kDosLineEnd);
  count_ = 0;
}

void DiskTarget::WriteChars(std::string_view text) {
  RequireOpen();
  if (text.empty()) return;
  const void* last_return = ::memrchr(text.data(), kCarriageReturn, text.size());
  // As host text only a CR that a LF follows changes, so a text without CR
  // goes as it is unless its first LF follows a stored CR.
  if (form_ == FileForm::kText && (last_return != nullptr || FollowsReturn(text))) {
    BufferAsText(text);
  } else {
    Buffer(text);
  }
  FollowColumn(text, last_return);
}

void DiskTarget::WritePrinting(std::string_view text) {
  RequireOpen();
  Buffer(text);
  count_ = static_cast<std::uint8_t>(count_ + text.size());
}

void DiskTarget::WriteLine(std::string_view text) {
  RequireOpen();
  if (form_ == FileForm::kText &&
      (std::memchr(text.data(), kCarriageReturn, text.size()) != nullptr || FollowsReturn(text))) {
    DiskTarget::WriteChars(text);
    DiskTarget::EndLine();
    return;
  }
  const std::string_view line_end = form_ == FileForm::kText ? kTextLineEnd : kDosLineEnd;
  if (text.size() + line_end.size() <= kBufferSize - used_) {
    // Most lines fit the buffer whole: copied with their end at once.
    std::uint8_t* at = buffer_.get() + used_;
    std::memcpy(at, text.data(), text.size());
    std::memcpy(at + text.size(), line_end.data(), line_end.size());
    used_ += text.size() + line_end.size();
  } else {
    Buffer(text);
    Buffer(line_end);
  }
  count_ = 0;
}

void DiskTarget::Close() {
  if (!open_) return;
  if (form_ == FileForm::kDos) {
    Buffer(AsText(kEndOfFileMark));
    std::size_t filler = (kRecordSize - used_ % kRecordSize) % kRecordSize;
    std::memset(buffer_.get() + used_, 0, filler);
    used_ += filler;
  }
  WriteRecords(locations::kDiskRefusedLastRecords);
  open_ = false;
  int status = file_->Close();
  if (status != 0) throw RunError(status, locations::kDiskRefusedClose);
}

bool DiskTarget::IsOpen() const { return open_; }

void DiskTarget::Buffer(std::string_view bytes) {
  if (bytes.size() <= kBufferSize - used_) {
    std::memcpy(buffer_.get() + used_, bytes.data(), bytes.size());
    used_ += bytes.size();
    return;
  }
  while (!bytes.empty()) {
    if (used_ == kBufferSize) WriteRecords(locations::kDiskRefusedRecords);
    std::size_t room = std::min(bytes.size(), kBufferSize - used_);
    std::memcpy(buffer_.get() + used_, bytes.data(), room);
    used_ += room;
    bytes.remove_prefix(room);
  }
}

// A CR that a LF follows goes, also one stored just before; line ends
// come here as LF already.
void DiskTarget::BufferAsText(std::string_view bytes) {
  if (bytes.front() == kLineFeed && used_ > 0 && buffer_[used_ - 1] == kCarriageReturn) --used_;
  std::string text;
  text.reserve(bytes.size());
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    if (bytes[at] == kCarriageReturn && at + 1 < bytes.size() && bytes[at + 1] == kLineFeed) {
      continue;
    }
    text += bytes[at];
  }
  Buffer(text);
}

bool DiskTarget::FollowsReturn(std::string_view text) const {
  return !text.empty() && text.front() == kLineFeed && used_ > 0 &&
         buffer_[used_ - 1] == kCarriageReturn;
}

// Only the bytes after the last 13 can move the position.
void DiskTarget::FollowColumn(std::string_view bytes, const void* last) {
  std::uint8_t count = count_;
  if (last != nullptr) {
    count = 0;
    bytes.remove_prefix(static_cast<std::size_t>(static_cast<const char*>(last) - bytes.data()) +
                        1);
  }
  // Counted apart from the member, which the bytes could alias, so the loop runs in registers.
  for (char c : bytes) count += static_cast<unsigned char>(c) >= kFirstPrinting;
  count_ = count;
}

void DiskTarget::WriteRecords(int location) {
  int status = file_->Write(buffer_.get(), used_);
  used_ = 0;
  if (status != 0) Refuse(status, location);
}

// A file the host refused takes nothing more; what it holds stays.
void DiskTarget::Refuse(int code, int location) {
  open_ = false;
  file_->Close();
  throw RunError(code, location);
}

void DiskTarget::RequireOpen() const {
  if (!open_) throw RunError(errors::kBadFileNumber, locations::kDiskPrintAfterClose);
}

}  // namespace brambler
