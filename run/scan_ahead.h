#pragma once

#include <condition_variable>
#include <cstddef>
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

// The lines of one input file, read and scanned on a second thread while
// this one lists and files the lines behind. Whatever the run shows happens
// on this thread, line by line in file order: what reading and scanning a
// line did is done again here, failures included, so a run looks exactly as
// one single pass would make it.
class ScanAhead {
 public:
  // Without scans the lines are only read, for a listing alone. The reader
  // is the second thread's until the end of the input is reached.
  ScanAhead(const KeywordTable& keywords, SourceReader& reader, bool scans, bool echoes);
  // Stops the scanning thread; what it had not scanned is dropped.
  ~ScanAhead();
  ScanAhead(const ScanAhead&) = delete;
  ScanAhead& operator=(const ScanAhead&) = delete;

  // The next line, with its scan; nothing at the end of the input. A reading
  // failure is raised in the place of the line it kept from being read.
  std::optional<ScannedLine> NextLine();
  // The line's echo and tokens, then its scan failure if it had one.
  void Replay(const ScannedLine& line, SymbolStore& store, LineNumberEcho* echo);

  // Valid once NextLine has reached the end.
  float LineTotal() const { return scanning_->scanner.LineTotal(); }
  float ByteTotal() const { return scanning_->scanner.ByteTotal(); }

 private:
  static constexpr std::size_t kBatchesInFlight = 3;
  static constexpr std::size_t kCacheLine = 64;

  void FillBatch(ScannedBatch& batch);
  void Submit();
  std::unique_ptr<ScannedBatch> Collect();
  void StartThread();
  void Work();

  // What the scanning thread changes with every byte, on cache lines of its
  // own: shared with this thread's state, each write would cost both threads.
  struct alignas(kCacheLine) Scanning {
    Scanning(const KeywordTable& keywords, SourceReader& source, bool echoes)
        : reader(source), scanner(keywords, recorder, echoes ? &recorder : nullptr) {}
    SourceReader& reader;
    ScanRecorder recorder;
    LineScanner scanner;
    bool reader_ended = false;
  };

  bool scans_;
  // The scanning thread's alone while it runs.
  std::unique_ptr<Scanning> scanning_;
  RefLineRounding rounding_;
  // Known to this thread once the batch that ended the input is collected.
  bool input_ended_ = false;

  std::unique_ptr<ScannedBatch> current_;
  std::size_t next_line_ = 0;
  std::vector<std::unique_ptr<ScannedBatch>> spare_;
  std::size_t in_flight_ = 0;

  std::mutex mutex_;
  std::condition_variable submitted_;
  std::condition_variable scanned_;
  std::vector<std::unique_ptr<ScannedBatch>> to_scan_;  // oldest first
  std::vector<std::unique_ptr<ScannedBatch>> done_;
  bool closing_ = false;
  bool threaded_ = false;
  std::thread thread_;
};

}  // namespace brambler
