#include "report/disk_target.h"

#include <algorithm>
#include <cstring>

#include "platform/control_bytes.h"
#include "platform/run_error.h"

namespace brambler {
namespace {

constexpr int kDiskRefusedRecords = 4200;
constexpr int kDiskRefusedLastRecords = 4201;
constexpr int kDiskRefusedClose = 4202;
constexpr int kDiskPrintAfterClose = 4203;

constexpr unsigned char kFirstPrinting = 32;

}  // namespace

DiskTarget::DiskTarget(std::unique_ptr<OutputFile> file)
    : file_(std::move(file)),
      buffer_(std::make_unique_for_overwrite<std::uint8_t[]>(kBufferSize)) {}

void DiskTarget::WriteChar(std::uint8_t byte) {
  char c = static_cast<char>(byte);
  DiskTarget::WriteChars(std::string_view(&c, 1));
}

int DiskTarget::CurrentColumn() const { return count_ + 1; }

int DiskTarget::LineWidth() const { return kNoLimit; }

void DiskTarget::EndLine() {
  RequireOpen();
  Store("\r\n");
  count_ = 0;
}

void DiskTarget::WriteChars(std::string_view text) {
  RequireOpen();
  if (text.empty()) return;
  Store(text);
  Follow(text);
}

void DiskTarget::Close() {
  if (!open_) return;
  Store(AsText(kEndOfFileMark));
  std::size_t filler = (kRecordSize - used_ % kRecordSize) % kRecordSize;
  std::memset(buffer_.get() + used_, 0, filler);
  used_ += filler;
  Flush(kDiskRefusedLastRecords);
  open_ = false;
  int status = file_->Close();
  if (status != 0) throw RunError(status, kDiskRefusedClose);
}

bool DiskTarget::IsOpen() const { return open_; }

void DiskTarget::Store(std::string_view bytes) {
  if (bytes.size() <= kBufferSize - used_) {
    std::memcpy(buffer_.get() + used_, bytes.data(), bytes.size());
    used_ += bytes.size();
    return;
  }
  while (!bytes.empty()) {
    if (used_ == kBufferSize) Flush(kDiskRefusedRecords);
    std::size_t room = std::min(bytes.size(), kBufferSize - used_);
    std::memcpy(buffer_.get() + used_, bytes.data(), room);
    used_ += room;
    bytes.remove_prefix(room);
  }
}

// Only the bytes after the last 13 can move the position.
void DiskTarget::Follow(std::string_view bytes) {
  std::uint8_t count = count_;
  if (const void* last = ::memrchr(bytes.data(), kCarriageReturn, bytes.size())) {
    count = 0;
    bytes.remove_prefix(static_cast<std::size_t>(static_cast<const char*>(last) - bytes.data()) +
                        1);
  }
  // Counted apart from the member, which the bytes could alias, so the loop runs in registers.
  for (char c : bytes) count += static_cast<unsigned char>(c) >= kFirstPrinting;
  count_ = count;
}

void DiskTarget::Flush(int location) {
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
  if (!open_) throw RunError(errors::kBadFileNumber, kDiskPrintAfterClose);
}

}  // namespace brambler
