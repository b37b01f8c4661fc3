#include "run/scan_ahead.h"

#include <system_error>
#include <utility>

namespace brambler {

ScanAhead::ScanAhead(const KeywordTable& keywords, SourceReader& reader, bool scans, bool echoes)
    : scans_(scans), scanning_(std::make_unique<Scanning>(keywords, reader, echoes)) {
  scanning_->scanner.ResetFile();
  to_scan_.reserve(kBatchesInFlight);
  done_.reserve(kBatchesInFlight);
  StartThread();
}

ScanAhead::~ScanAhead() {
  if (!threaded_) return;
  {
    std::lock_guard lock(mutex_);
    closing_ = true;
  }
  submitted_.notify_one();
  thread_.join();
}

void ScanAhead::StartThread() {
  try {
    thread_ = std::thread([this] { Work(); });
    threaded_ = true;
  } catch (const std::system_error&) {
    // A machine that refuses a thread gets each batch scanned as it is read.
  }
}

std::optional<ScannedLine> ScanAhead::NextLine() {
  for (;;) {
    if (current_ && next_line_ < current_->LineCount()) return current_->Line(next_line_++);
    if (current_) {
      if (std::exception_ptr failure = current_->ReadFailure()) {
        current_->SetReadFailure(nullptr);
        std::rethrow_exception(failure);
      }
      if (current_->InputEnded()) input_ended_ = true;
      spare_.push_back(std::move(current_));
    }
    // Keep the scanning thread a few batches ahead of this one.
    while (!input_ended_ && in_flight_ < kBatchesInFlight) Submit();
    if (in_flight_ == 0) return std::nullopt;
    current_ = Collect();
    next_line_ = 0;
  }
}

// On the scanning thread: nothing is read after the end or a failure.
void ScanAhead::FillBatch(ScannedBatch& batch) {
  Scanning& scanning = *scanning_;
  if (scanning.reader_ended) {
    batch.SetInputEnded();
    return;
  }
  try {
    while (!batch.Full()) {
      if (scanning.reader.EndOfInput()) {
        scanning.reader_ended = true;
        batch.SetInputEnded();
        break;
      }
      batch.AddLine(scanning.reader.ReadSourceLine());
    }
  } catch (...) {
    batch.SetReadFailure(std::current_exception());
    scanning.reader_ended = true;
    batch.SetInputEnded();
  }
  if (scans_) batch.ScanLines(scanning.scanner, scanning.recorder);
}

void ScanAhead::Submit() {
  std::unique_ptr<ScannedBatch> batch;
  if (spare_.empty()) {
    batch = std::make_unique<ScannedBatch>();
  } else {
    batch = std::move(spare_.back());
    spare_.pop_back();
    batch->Clear();
  }
  ++in_flight_;
  if (!threaded_) {
    FillBatch(*batch);
    done_.push_back(std::move(batch));
    return;
  }
  {
    std::lock_guard lock(mutex_);
    to_scan_.push_back(std::move(batch));
  }
  submitted_.notify_one();
}

std::unique_ptr<ScannedBatch> ScanAhead::Collect() {
  std::unique_lock lock(mutex_, std::defer_lock);
  if (threaded_) {
    lock.lock();
    scanned_.wait(lock, [&] { return !done_.empty(); });
  }
  std::unique_ptr<ScannedBatch> batch = std::move(done_.front());
  done_.erase(done_.begin());
  --in_flight_;
  return batch;
}

void ScanAhead::Work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    submitted_.wait(lock, [&] { return closing_ || !to_scan_.empty(); });
    if (closing_) return;
    std::unique_ptr<ScannedBatch> batch = std::move(to_scan_.front());
    to_scan_.erase(to_scan_.begin());
    lock.unlock();
    FillBatch(*batch);
    lock.lock();
    // Never more than the batches in flight: the room is reserved.
    done_.push_back(std::move(batch));
    scanned_.notify_one();
  }
}

void ScanAhead::Replay(const ScannedLine& line, SymbolStore& store, LineNumberEcho* echo) {
  if (line.echoed && echo != nullptr) echo->Echo(line.echoed_number);
  if (!line.tokens.empty()) {
    // Converted here, so that a line out of range fails after its echo.
    const std::int16_t ref_line = rounding_.RefLineOf(line.line_number);
    for (const ScannedToken& token : line.tokens) {
      store.FileToken(line.batch->TokenText(token), line.batch->SuffixText(token), ref_line);
    }
  }
  if (line.failure != nullptr) std::rethrow_exception(*line.failure);
}

}  // namespace brambler
