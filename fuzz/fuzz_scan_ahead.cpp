// Arbitrary bytes as an input file, read and scanned on other threads in
// batches of a few lines: every line's listing, echo, tokens and failure must
// come out as one pass over the file gives them. Byte 0 sets the lines of a
// batch.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fuzz/require.h"
#include "platform/fake_input_file.h"
#include "platform/run_error.h"
#include "run/scan_ahead.h"
#include "source/keyword_table.h"
#include "source/line_scanner.h"
#include "source/source_reader.h"
#include "store/symbol_store.h"

namespace brambler::fuzz {
namespace {

struct Trace {
  std::vector<std::string> events;  // "L" and the line listed, "E" and the number echoed
  std::vector<std::pair<std::string, std::vector<std::int16_t>>> symbols;
  std::optional<std::pair<int, int>> error;
  float line_total = 0;
  float byte_total = 0;
  bool operator==(const Trace&) const = default;
};

class TraceEcho : public LineNumberEcho {
 public:
  explicit TraceEcho(Trace& trace) : trace_(trace) {}
  void Echo(float line_number) override {
    trace_.events.push_back("E" + std::to_string(line_number));
  }

 private:
  Trace& trace_;
};

void Walk(const SymbolStore& store, Trace& trace) {
  store.VisitSymbols([&](std::string_view text, SymbolTables::RefLines lines) {
    trace.symbols.emplace_back(std::string(text),
                               std::vector<std::int16_t>(lines.begin(), lines.end()));
  });
}

const KeywordTable& Keywords() {
  static const KeywordTable keywords;
  return keywords;
}

Trace OnePass(const std::string& bytes) {
  Trace trace;
  FakeInputFile file(bytes);
  TraceEcho echo(trace);
  SymbolStore store;
  LineScanner scanner(Keywords(), store, &echo);
  try {
    SourceReader reader(file);
    while (!reader.EndOfInput()) {
      const std::string_view line = reader.ReadSourceLine();
      trace.events.push_back("L" + std::string(line));
      scanner.ScanLine(line);
    }
  } catch (const RunError& error) {
    trace.error = {error.Code(), error.Location()};
    return trace;
  }
  Walk(store, trace);
  trace.line_total = scanner.LineTotal();
  trace.byte_total = scanner.ByteTotal();
  return trace;
}

Trace ScannedAhead(const std::string& bytes, std::size_t batch_lines) {
  Trace trace;
  FakeInputFile file(bytes);
  TraceEcho echo(trace);
  SymbolStore store;
  try {
    SourceReader reader(file);
    ScanAhead lines(Keywords(), reader, true, true, batch_lines);
    while (const std::optional<ScannedLine> line = lines.NextLine()) {
      trace.events.push_back("L" + std::string(line->text));
      lines.Replay(*line, store, &echo);
    }
    trace.line_total = lines.LineTotal();
    trace.byte_total = lines.ByteTotal();
  } catch (const RunError& error) {
    trace.error = {error.Code(), error.Location()};
    trace.line_total = trace.byte_total = 0;
    return trace;
  }
  Walk(store, trace);
  return trace;
}

}  // namespace
}  // namespace brambler::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace brambler::fuzz;
  if (size < 1) return 0;
  const std::size_t batch_lines = 1 + data[0] % 16;
  const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  Require(ScannedAhead(bytes, batch_lines) == OnePass(bytes),
          "lines scanned ahead show other than one pass");
  return 0;
}
