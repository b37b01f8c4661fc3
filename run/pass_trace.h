/*
 * Passes an input file through the scanner and writes down what comes out, in a form that == can
 * compare. OnePassTrace scans each line as it is read; ScanAheadTrace takes lines from ScanAhead
 * and replays their tokens into the store. Both note a line before its tokens are filed, so a line
 * that fails is still among the events, and both walk the store's symbols only when no RunError
 * ended the pass.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/byte_files.h"
#include "platform/run_error.h"
#include "run/scan_ahead.h"
#include "source/keyword_table.h"
#include "source/line_scanner.h"
#include "source/source_reader.h"
#include "store/symbol_store.h"

namespace brambler {

// For tests: everything a pass over one file shows, in order, taken once
// line by line on one thread and once scanned ahead, so the two can be held
// side by side.
struct PassTrace {
  std::vector<std::string> events;  // "L <line>" listed, "E <number>" echoed
  std::vector<std::pair<std::string, std::vector<std::int16_t>>> symbols;
  std::optional<std::pair<int, int>> error;  // code, location; then nothing else counts
  float line_total = -1;
  float byte_total = -1;
  // Compares the events as well, so two failing passes must also agree on the lines listed and
  // echoed before the error.
  bool operator==(const PassTrace&) const = default;
};

namespace pass_trace {

class TraceEcho : public LineNumberEcho {
 public:
  explicit TraceEcho(PassTrace& trace) : trace_(trace) {}
  void Echo(float line_number) override {
    trace_.events.push_back("E " + std::to_string(line_number));
  }

 private:
  PassTrace& trace_;
};

// Copies the text and the line numbers, since the trace outlives the store.
inline void Walk(const SymbolStore& store, PassTrace& trace) {
  store.VisitSymbols([&](std::string_view text, SymbolTables::RefLines lines) {
    trace.symbols.emplace_back(std::string(text),
                               std::vector<std::int16_t>(lines.begin(), lines.end()));
  });
}

inline const KeywordTable& Keywords() {
  static const KeywordTable keywords;
  return keywords;
}

}  // namespace pass_trace

// What the run must look like.
inline PassTrace OnePassTrace(InputFile& file) {
  PassTrace trace;
  pass_trace::TraceEcho echo(trace);
  SymbolStore store;
  LineScanner scanner(pass_trace::Keywords(), store, &echo);
  try {
    SourceReader reader(file);
    while (!reader.EndOfInput()) {
      const std::string_view line = reader.ReadSourceLine();
      trace.events.push_back("L " + std::string(line));
      scanner.ScanLine(line);
    }
  } catch (const RunError& error) {
    trace.error = {error.Code(), error.Location()};
    return trace;
  }
  pass_trace::Walk(store, trace);
  trace.line_total = scanner.LineTotal();
  trace.byte_total = scanner.ByteTotal();
  return trace;
}

inline PassTrace ScanAheadTrace(InputFile& file, std::size_t batch_lines) {
  PassTrace trace;
  pass_trace::TraceEcho echo(trace);
  SymbolStore store;
  try {
    SourceReader reader(file);
    ScanAhead lines(pass_trace::Keywords(), reader, true, true, batch_lines);
    // Each line is replayed before the next is asked for, because NextLine may give its batch back
    // to be cleared and filled again.
    while (const std::optional<ScannedLine> line = lines.NextLine()) {
      trace.events.push_back("L " + std::string(line->text));
      lines.Replay(*line, store, &echo);
    }
    // Read here because lines lives only in this block; leaving the block, also by a throw, joins
    // its helper threads.
    trace.line_total = lines.LineTotal();
    trace.byte_total = lines.ByteTotal();
  } catch (const RunError& error) {
    trace.error = {error.Code(), error.Location()};
    // The same -1 that OnePassTrace leaves, as it sets the totals only after the last line.
    trace.line_total = trace.byte_total = -1;
    return trace;
  }
  pass_trace::Walk(store, trace);
  return trace;
}

}  // namespace brambler
