#include "run/scan_ahead.h"

#include <algorithm>
#include <system_error>
#include <utility>

#include "platform/usable_cores.h"

namespace brambler {

namespace {

// Beyond a few threads this one, which files every token, sets the pace.
constexpr unsigned kMostThreads = 4;
constexpr std::ptrdiff_t kPrefetchDistance = 12;

}  // namespace

ScanAhead::ScanAhead(const KeywordTable& keywords, SourceReader& reader, bool scans, bool echoes,
                     std::size_t batch_lines)
    : scans_(scans),
      batch_lines_(std::max<std::size_t>(batch_lines, 1)),
      reading_(std::make_unique<Reading>(reader)),
      scanning_here_(std::make_unique<Scanning>(keywords, echoes)) {
  const unsigned cores = UsableCores();
  const unsigned helpers = scans ? std::max(std::min(cores, kMostThreads), 2u) - 1 : 1;
  try {
    for (unsigned i = 0; i < helpers; ++i) {
      helpers_.push_back(std::make_unique<Scanning>(keywords, echoes));
      Scanning& scanning = *helpers_.back();
      threads_.emplace_back([this, &scanning] { Work(scanning); });
    }
  } catch (...) {
    // Fewer threads, or none: with none each batch is read and scanned here.
  }
  batches_in_flight_ = 2 * (threads_.size() + 1);
}

ScanAhead::~ScanAhead() {
  {
    std::lock_guard lock(mutex_);
    closing_ = true;
  }
  work_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

std::optional<ScannedLine> ScanAhead::NextLine() {
  for (;;) {
    if (current_ && next_line_ < current_->LineCount()) {
      ScannedLine line = current_->Line(next_line_++);
      line_total_ += 1;
      byte_total_ += line.text.size();
      return line;
    }
    if (current_) {
      if (std::exception_ptr failure = current_->ReadFailure()) {
        current_->SetReadFailure(nullptr);
        std::rethrow_exception(failure);
      }
      if (current_->InputEnded()) input_ended_ = true;
      spare_.push_back(std::move(current_));
    }
    // Keep the helpers a few batches ahead of this thread.
    if (!input_ended_) {
      while (in_flight_.size() < batches_in_flight_) Submit();
    }
    if (in_flight_.empty()) return std::nullopt;
    current_ = Collect();
    next_line_ = 0;
  }
}

// Nothing is read after the end or a failure.
void ScanAhead::ReadLines(ScannedBatch& batch) {
  Reading& reading = *reading_;
  if (reading.ended) {
    batch.SetInputEnded();
    return;
  }
  try {
    while (!batch.Full()) {
      if (reading.reader.EndOfInput()) {
        reading.ended = true;
        batch.SetInputEnded();
        return;
      }
      batch.AddLine(reading.reader.ReadSourceLine());
    }
  } catch (...) {
    batch.SetReadFailure(std::current_exception());
    reading.ended = true;
    batch.SetInputEnded();
  }
}

void ScanAhead::Submit() {
  std::unique_ptr<ScannedBatch> batch;
  if (spare_.empty()) {
    batch = std::make_unique<ScannedBatch>(batch_lines_);
  } else {
    batch = std::move(spare_.back());
    spare_.pop_back();
    batch->Clear();
  }
  if (threads_.empty()) {
    ReadLines(*batch);
    if (scans_) batch->ScanLines(scanning_here_->scanner, scanning_here_->recorder);
    in_flight_.push_back({std::move(batch), Stage::kDone});
    return;
  }
  {
    std::lock_guard lock(mutex_);
    in_flight_.push_back({std::move(batch), Stage::kToRead});
  }
  work_.notify_one();
}

ScanAhead::Slot* ScanAhead::TakeToScan(bool newest) {
  Slot* found = nullptr;
  for (Slot& slot : in_flight_) {
    if (slot.stage != Stage::kToScan) continue;
    found = &slot;
    if (!newest) break;
  }
  if (found != nullptr) found->stage = Stage::kScanning;
  return found;
}

// The oldest batch, once done. Rather than wait for it, this thread scans a
// batch that is read and waiting.
std::unique_ptr<ScannedBatch> ScanAhead::Collect() {
  std::unique_lock lock(mutex_);
  while (in_flight_.front().stage != Stage::kDone) {
    if (Slot* slot = TakeToScan(true)) {
      ScannedBatch& batch = *slot->batch;
      lock.unlock();
      batch.ScanLines(scanning_here_->scanner, scanning_here_->recorder);
      lock.lock();
      slot->stage = Stage::kDone;
      continue;
    }
    progress_.wait(lock);
  }
  std::unique_ptr<ScannedBatch> batch = std::move(in_flight_.front().batch);
  in_flight_.pop_front();
  return batch;
}

// Reading comes first, one batch at a time in file order, so that every
// thread has batches to scan.
void ScanAhead::Work(Scanning& scanning) {
  std::unique_lock lock(mutex_);
  for (;;) {
    if (closing_) return;
    Slot* to_read = nullptr;
    if (!reading_now_) {
      for (Slot& slot : in_flight_) {
        if (slot.stage == Stage::kToRead) {
          to_read = &slot;
          break;
        }
      }
    }
    if (to_read != nullptr) {
      ScannedBatch& batch = *to_read->batch;
      reading_now_ = true;
      lock.unlock();
      ReadLines(batch);
      lock.lock();
      reading_now_ = false;
      to_read->stage = scans_ ? Stage::kToScan : Stage::kDone;
      progress_.notify_one();
      work_.notify_one();
      continue;
    }
    if (Slot* slot = TakeToScan(false)) {
      ScannedBatch& batch = *slot->batch;
      lock.unlock();
      batch.ScanLines(scanning.scanner, scanning.recorder);
      lock.lock();
      slot->stage = Stage::kDone;
      progress_.notify_one();
      continue;
    }
    work_.wait(lock);
  }
}

void ScanAhead::Replay(const ScannedLine& line, SymbolStore& store, LineNumberEcho* echo) {
  if (line.echoed && echo != nullptr) echo->Echo(line.echoed_number);
  if (!line.tokens.empty()) {
    // Converted here, so that a line out of range fails after its echo.
    const std::int16_t ref_line = rounding_.RefLineOf(line.line_number);
    char head[8];
    for (const ScannedToken& token : line.tokens) {
      // The slot of a token a little ahead is fetched while this one is filed.
      if (line.tokens_end - &token > kPrefetchDistance) {
        const ScannedToken& ahead = (&token)[kPrefetchDistance];
        store.Prefetch(ahead.hash, ahead.name);
      }
      store.FilePrepared(line.batch->Prepared(token, head), ref_line);
    }
  }
  if (line.failure != nullptr) std::rethrow_exception(*line.failure);
}

}  // namespace brambler
