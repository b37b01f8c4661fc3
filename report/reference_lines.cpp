/*
 * Lays reference numbers out as fixed-width text in chunks that circulate between two threads.
 * Work takes an empty chunk from free_, Render fills it, and it waits in full_ until Next reads it
 * line by line and gives it back. The mutex guards the two lists and the flags, while a chunk
 * itself belongs to one thread at a time and needs no lock. Without a second thread, Next calls
 * Render itself on a single chunk.
 */
#include "report/reference_lines.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <system_error>
#include <utility>

#include "report/digit_pairs.h"

namespace brambler {
namespace {

constexpr std::size_t kPictureLength = 9;
static_assert(std::endian::native == std::endian::little, "the first byte is the lowest");
constexpr std::size_t kLineRoom = ReferenceLines::kIndent + kRefsPerLine * kPictureLength;

// The picture "    #####": four blanks and the line number right-aligned in
// five positions, stored at once; up to three bytes after it are overwritten.
char* PutRefLine(char* picture, std::int16_t ref_line) {
  const unsigned value = ref_line < 0 ? ref_line + 65536 : ref_line;
  const unsigned ten_thousands = value / 10000;
  const unsigned rest = value - ten_thousands * 10000;
  const unsigned hundreds = rest / 100;
  std::uint16_t high;
  std::uint16_t low;
  std::memcpy(&high, &kDigitPairs[2 * hundreds], 2);
  std::memcpy(&low, &kDigitPairs[2 * (rest - hundreds * 100)], 2);
  // The five digits in memory order. For 1234 the bytes are 0, 1, 2, 3, 4; shown is 4, so leading
  // covers one byte and the picture ends in " 1234". Zero still shows one digit.
  std::uint64_t digits = ('0' + ten_thousands) | std::uint64_t{high} << 8 | std::uint64_t{low} << 24;
  const unsigned shown = 1 + (value >= 10) + (value >= 100) + (value >= 1000) + (value >= 10000);
  // The leading zeros are the lowest bytes: they become blanks.
  const std::uint64_t leading = (std::uint64_t{1} << (8 * (5 - shown))) - 1;
  digits = (digits & ~leading) | (0x2020202020ull & leading);
  const std::uint32_t blanks = 0x20202020u;
  std::memcpy(picture, &blanks, sizeof blanks);
  std::memcpy(picture + sizeof blanks, &digits, sizeof digits);
  return picture + kPictureLength;
}

}  // namespace

ReferenceLines::ReferenceLines(std::span<const SymbolTables::Symbol> symbols)
    : symbols_(symbols) {
  for (std::size_t i = 0; i < kChunkCount; ++i) {
    auto chunk = std::make_unique<Chunk>();
    // Room for the fullest chunk, 2048 lines of 78 bytes, so that Render need not grow the text.
    chunk->text.reserve(kChunkLines * kLineRoom);
    chunk->ends.reserve(kChunkLines);
    free_.push_back(std::move(chunk));
  }
  try {
    thread_ = std::thread([this] { Work(); });
    threaded_ = true;
  } catch (const std::system_error&) {
    // A machine that refuses a thread gets each chunk made when it is needed.
  }
}

ReferenceLines::~ReferenceLines() {
  if (!threaded_) return;
  {
    // Set under the lock, or Work could test the flag just before the change, then sleep through
    // the notification and never be joined.
    std::lock_guard lock(mutex_);
    closing_ = true;
  }
  freed_.notify_one();
  thread_.join();
}

// Nothing marks the last line, so the caller must know how many there are and ask for no more.
std::string_view ReferenceLines::Next() {
  if (!current_ || current_->next == current_->ends.size()) {
    if (!threaded_) {
      if (!current_) current_ = std::move(free_.back());
      Render(*current_);
    } else {
      std::unique_lock lock(mutex_);
      // The used chunk goes back before the wait, so that Work has one to fill; this is where the
      // text of the previous line may be overwritten.
      if (current_) {
        free_.push_back(std::move(current_));
        freed_.notify_one();
      }
      rendered_.wait(lock, [&] { return !full_.empty() || failure_; });
      // Chunks finished before the failure are handed out first. failure_ stays set, so later
      // calls throw again.
      if (full_.empty()) std::rethrow_exception(failure_);
      current_ = std::move(full_.front());
      full_.erase(full_.begin());
    }
  }
  const std::size_t line = current_->next++;
  const std::size_t start = line == 0 ? 0 : current_->ends[line - 1];
  return std::string_view(current_->text).substr(start, current_->ends[line] - start);
}

void ReferenceLines::Render(Chunk& chunk) {
  chunk.text.clear();
  chunk.ends.clear();
  chunk.next = 0;
  // Room for the bytes the last picture may overwrite.
  char line[kLineRoom + sizeof(std::uint64_t)];
  while (chunk.ends.size() < kChunkLines && symbol_ < symbols_.size()) {
    const SymbolTables::RefLines refs = symbols_[symbol_].ref_lines;
    if (refs.empty()) {
      ++symbol_;
      continue;
    }
    char* end = line;
    // A symbol already begun, perhaps in the chunk before: ref_ carries the position across
    // chunks.
    if (ref_ > 0) {
      std::memset(line, ' ', kIndent);
      end += kIndent;
    }
    const std::size_t on_line = std::min(refs.size() - ref_, kRefsPerLine);
    for (std::int16_t ref_line : refs.subspan(ref_, on_line)) end = PutRefLine(end, ref_line);
    chunk.text.append(line, static_cast<std::size_t>(end - line));
    chunk.ends.push_back(static_cast<std::uint32_t>(chunk.text.size()));
    ref_ += on_line;
    if (ref_ == refs.size()) {
      ++symbol_;
      ref_ = 0;
    }
  }
}

void ReferenceLines::Work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    // Once every symbol is rendered, only closing_ can end this wait.
    freed_.wait(lock,
                [&] { return closing_ || (!free_.empty() && symbol_ < symbols_.size()); });
    if (closing_) return;
    std::unique_ptr<Chunk> chunk = std::move(free_.back());
    free_.pop_back();
    lock.unlock();
    std::exception_ptr failure;
    try {
      Render(*chunk);
    } catch (...) {
      failure = std::current_exception();
    }
    lock.lock();
    if (failure) {
      failure_ = failure;
      rendered_.notify_one();
      return;
    }
    full_.push_back(std::move(chunk));
    rendered_.notify_one();
  }
}

}  // namespace brambler
