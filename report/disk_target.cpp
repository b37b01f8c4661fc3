#include "report/disk_target.h"

#include <algorithm>
#include <cstring>
#include <string>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "platform/control_bytes.h"
#include "platform/error_locations.h"
#include "platform/run_error.h"

namespace brambler {
namespace {

constexpr unsigned char kFirstPrinting = 32;

// Texts of kPiece to kShortText bytes are copied in pieces of kPiece.
constexpr std::size_t kPiece = 16;
constexpr std::size_t kShortText = 5 * kPiece;

// Five pieces, the last ones drawn back over the one before where the text
// is shorter: the same steps for every length, where a copy of any length
// branches on it, and a listing's lengths change from line to line.
void CopyShortText(std::uint8_t* to, std::string_view text) {
  for (std::size_t piece = 0; piece < kShortText; piece += kPiece) {
    const std::size_t at = std::min(piece, text.size() - kPiece);
    std::memcpy(to + at, text.data() + at, kPiece);
  }
}

// The same pieces, each also compared with CR: whether the text holds one.
bool CopyShortTextFindingReturn(std::uint8_t* to, std::string_view text) {
#ifdef __SSE2__
  const __m128i carriage_return = _mm_set1_epi8(kCarriageReturn);
  __m128i found = _mm_setzero_si128();
  for (std::size_t piece = 0; piece < kShortText; piece += kPiece) {
    const std::size_t at = std::min(piece, text.size() - kPiece);
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at));
    found = _mm_or_si128(found, _mm_cmpeq_epi8(bytes, carriage_return));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + at), bytes);
  }
  return _mm_movemask_epi8(found) != 0;
#else
  CopyShortText(to, text);
  return std::memchr(text.data(), kCarriageReturn, text.size()) != nullptr;
#endif
}

constexpr std::string_view kDosLineEnd = "\r\n";
// A literal's NUL follows the LF, so two bytes can be copied from either end.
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

// Most lines fit the buffer whole and hold nothing the form changes: copied
// with their end at once. Every other step is a call of its own at the end,
// kept out of line, so that the copy's path keeps no registers.
void DiskTarget::WriteLine(std::string_view text) {
  if (form_ == FileForm::kText) {
    WriteHostTextLine(text);
  } else if (FitsWithItsEnd(text.size())) {
    CopyLine(text, kDosLineEnd);
  } else {
    WriteLineInSteps(text);
  }
}

// A CR in the text, or a LF first after a stored CR, changes it as host text:
// such a line is taken in steps.
[[gnu::noinline]] void DiskTarget::WriteHostTextLine(std::string_view text) {
  if (!FitsWithItsEnd(text.size()) || FollowsReturn(text)) {
    WriteLineInSteps(text);
  } else if (text.size() < kPiece || text.size() > kShortText) {
    WriteHostTextLineOfAnySize(text);
  } else if (CopyShortTextFindingReturn(buffer_.get() + used_, text)) {
    // What was copied lies past the bytes kept: the steps write over it.
    WriteLineInSteps(text);
  } else {
    buffer_[used_ + text.size()] = kLineFeed;
    used_ += text.size() + kTextLineEnd.size();
    count_ = 0;
  }
}

[[gnu::noinline]] void DiskTarget::WriteHostTextLineOfAnySize(std::string_view text) {
  if (std::memchr(text.data(), kCarriageReturn, text.size()) != nullptr) {
    WriteLineInSteps(text);
  } else {
    CopyLine(text, kTextLineEnd);
  }
}

bool DiskTarget::FitsWithItsEnd(std::size_t size) const {
  return open_ && size + kDosLineEnd.size() <= kBufferSize - used_;
}

std::span<char> DiskTarget::LinesRoom() {
  if (form_ != FileForm::kDos || !open_) return {};
  return {reinterpret_cast<char*>(buffer_.get() + used_), kBufferSize - used_};
}

// A line laid out in the room ends with its line end, which starts the count of columns afresh.
void DiskTarget::EndLinesInRoom(char* end) {
  const auto used = static_cast<std::size_t>(reinterpret_cast<std::uint8_t*>(end) - buffer_.get());
  if (used == used_) return;
  used_ = used;
  count_ = 0;
}

// Two bytes of end are copied, a size known here, and the text form keeps
// one; the text is copied last, where nothing is left to do after it.
void DiskTarget::CopyLine(std::string_view text, std::string_view line_end) {
  std::uint8_t* at = buffer_.get() + used_;
  std::memcpy(at + text.size(), line_end.data(), kDosLineEnd.size());
  used_ += text.size() + line_end.size();
  count_ = 0;
  if (text.size() >= kPiece && text.size() <= kShortText) {
    CopyShortText(at, text);
    return;
  }
  std::memcpy(at, text.data(), text.size());
}

[[gnu::noinline]] void DiskTarget::WriteLineInSteps(std::string_view text) {
  DiskTarget::WriteChars(text);
  DiskTarget::EndLine();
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
