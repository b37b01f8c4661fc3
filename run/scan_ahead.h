#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "run/scanned_batch.h"
#include "source/keyword_table.h"
#include "source/line_scanner.h"
#include "source/source_reader.h"
#include "source/token_sink.h"
#include "store/ref_line.h"
#include "store/symbol_store.h"

namespace brambler {

// The lines of one input file, read and scanned on helper threads, or on
// this thread when it would wait otherwise, while this thread lists and
// files the lines behind. Whatever the run shows happens on this thread,
// line by line in file order: what reading and scanning a line did is done
// again here, failures included, so a run looks exactly as one single pass
// would make it.
class ScanAhead {
 public:
  // Without scans the lines are only read, for a listing alone. The reader
  // is the helpers' until the end of the input is reached. Lines go between
  // the threads in batches of batch_lines.
  static constexpr std::size_t kBatchLines = 1024;
  ScanAhead(const KeywordTable& keywords, SourceReader& reader, bool scans, bool echoes,
            std::size_t batch_lines = kBatchLines);
  // Stops the helpers; what they had not done is dropped.
  ~ScanAhead();
  ScanAhead(const ScanAhead&) = delete;
  ScanAhead& operator=(const ScanAhead&) = delete;

  // The next line, with its scan; nothing at the end of the input. A reading
  // failure is raised in the place of the line it kept from being read.
  std::optional<ScannedLine> NextLine();
  // The line's echo and tokens, then its scan failure if it had one.
  void Replay(const ScannedLine& line, SymbolStore& store, LineNumberEcho* echo);

  // Counted exactly over the lines handed out; shown as the scanner shows them.
  float LineTotal() const { return static_cast<float>(line_total_); }
  float ByteTotal() const { return static_cast<float>(byte_total_); }

 private:
  static constexpr std::size_t kCacheLine = 64;

  // A scanner for each thread, each on cache lines of its own: what one
  // thread writes with every byte must not cost the other a cache miss.
  struct alignas(kCacheLine) Scanning {
    Scanning(const KeywordTable& keywords, bool echoes)
        : scanner(keywords, recorder, echoes ? &recorder : nullptr) {}
    ScanRecorder recorder;
    LineScanner scanner;
  };
  struct alignas(kCacheLine) Reading {
    explicit Reading(SourceReader& source) : reader(source) {}
    SourceReader& reader;
    bool ended = false;
  };
  enum class Stage : std::uint8_t { kToRead, kToScan, kScanning, kDone };
  struct Slot {
    std::unique_ptr<ScannedBatch> batch;
    Stage stage;
  };

  void ReadLines(ScannedBatch& batch);
  void Submit();
  std::unique_ptr<ScannedBatch> Collect();
  // The newest, or the oldest, batch read and not yet scanned, marked as
  // being scanned.
  Slot* TakeToScan(bool newest);
  void Work(Scanning& scanning);

  bool scans_;
  std::size_t batch_lines_;
  std::unique_ptr<Reading> reading_;  // one helper's at a time
  std::unique_ptr<Scanning> scanning_here_;
  std::vector<std::unique_ptr<Scanning>> helpers_;  // one for each helper
  RefLineRounding rounding_;
  // Known to this thread once the batch that ended the input is collected.
  bool input_ended_ = false;
  std::uint64_t line_total_ = 0;
  std::uint64_t byte_total_ = 0;

  std::unique_ptr<ScannedBatch> current_;
  std::size_t next_line_ = 0;
  std::vector<std::unique_ptr<ScannedBatch>> spare_;

  // Apart from what this thread changes with every line.
  alignas(kCacheLine) std::mutex mutex_;
  std::condition_variable work_;      // for the helpers
  std::condition_variable progress_;  // for this thread
  std::deque<Slot> in_flight_;        // in file order
  std::size_t batches_in_flight_ = 2;
  bool reading_now_ = false;
  bool closing_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace brambler
