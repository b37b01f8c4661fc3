// Arbitrary bytes as an input file, through the reader, the scanner, the
// store, the listing and the cross-reference report to a disk destination.
// Byte 0 picks the report (1, 2, 3) and, with its high bit, a disk that fills
// up; byte 1 sets the disk's size and the size of the pieces the file is read in.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/checked_sink.h"
#include "fuzz/require.h"
#include "platform/run_error.h"
#include "report/disk_target.h"
#include "report/page_layout.h"
#include "report/print_layer.h"
#include "report/symbol_report.h"
#include "source/keyword_table.h"
#include "source/line_scanner.h"
#include "source/source_reader.h"
#include "store/symbol_store.h"
#include "testing/fake_input_file.h"
#include "testing/fake_output_file.h"
#include "testing/recording_target.h"

namespace brambler::fuzz {
namespace {

// Ignores the number and only counts calls. Process compares the count with the lines read so far,
// which shows both a missed and a doubled echo.
class CountingEcho : public LineNumberEcho {
 public:
  void Echo(float) override { ++echoes; }
  long echoes = 0;
};

void CheckLine(std::string_view line) {
  Require(line.size() <= 255, "a source line longer than 255 characters");
  for (std::size_t i = 0; i < line.size(); ++i) {
    Require(line[i] != '\0' && line[i] != '\x1a', "a zero byte or the mark in a line");
    Require(line[i] != '\r' || (i > 0 && line[i - 1] == '\n'), "a CR kept without a LF before it");
  }
}

// The store must hold exactly the model, in its order, each record once.
void CheckStore(const SymbolStore& store, const CheckedSink::Model& expected) {
  std::int64_t records = 0;
  // std::map orders its entries by chain number and then by key, so walking it in step with
  // VisitSymbols checks the store's order as well as its contents.
  auto next = expected.begin();
  store.VisitSymbols([&](std::string_view text, SymbolTables::RefLines ref_lines) {
    // Must come before next is dereferenced: a surplus symbol would otherwise read past the
    // model's end.
    Require(next != expected.end(), "the store holds a symbol that was never filed");
    Require(text == next->first.second, "a symbol out of chain order, lost or doubled");
    const std::vector<std::int16_t> lines(ref_lines.begin(), ref_lines.end());
    Require(lines == next->second, "a symbol's lines differ from those filed");
    records += static_cast<std::int64_t>(lines.size());
    ++next;
  });
  Require(next == expected.end(), "a filed symbol is missing from the chains");
  Require(store.SymbolCount() == static_cast<std::int64_t>(expected.size()), "symbol count");
  // The sum covers what the chains reach, so a record counted by the store but linked to no symbol
  // makes the two differ.
  Require(records == store.ReferenceCount(), "a reference record that no symbol reaches");
}

void CheckTotals(const std::string& printed, const SymbolStore& store, long lines, long bytes) {
  const std::string tail = "\r\n\f\f";
  Require(printed.ends_with(tail), "the output does not end with the two form feeds");
  const std::size_t end = printed.size() - tail.size();
  // The search starts at end - 1, just before the CR LF of the tail, so it finds the line end in
  // front of the totals; adding 2 steps over it.
  const std::size_t start = printed.rfind("\r\n", end - 1) + 2;
  const std::string totals = printed.substr(start, end - start);
  float line_total = -1, byte_total = -1;
  long long symbols = -1, references = -1;
  const int read = std::sscanf(totals.c_str(), "LINES: %f BYTES: %f SYMBOLS: %lld REFERENCES: %lld",
                               &line_total, &byte_total, &symbols, &references);
  Require(read == 4, "the totals line is malformed");
  Require(symbols == store.SymbolCount(), "the report's symbol count");
  Require(references == store.ReferenceCount(), "the report's reference count");
  Require(line_total == static_cast<float>(lines), "the report's line total");
  if (bytes < 1000000) Require(byte_total == static_cast<float>(bytes), "the report's byte total");
  // The rule's 79 signs and its CR LF take 81 bytes, so it begins 81 bytes before the totals line.
  Require(printed.compare(start - 81, 79, std::string(79, '=')) == 0, "the rule");
}

// Everything one input file gives; throws what the run would end with.
void Process(const std::string& bytes, float choice, std::size_t piece, RecordingTarget& output) {
  static const KeywordTable keywords;
  // Both files hold the same bytes, but twin hands them out in limited pieces, so a line may be
  // split across reads.
  FakeInputFile file(bytes), twin(bytes);
  twin.LimitPieces(piece);
  PageLayout layout(output, choice);
  layout.BuildPageHeading("FUZZ.BAS", ClockReading{});
  SymbolStore store;
  CheckedSink sink(store);
  CountingEcho echo;
  LineScanner scanner(keywords, sink, &echo);
  scanner.ResetFile();
  store.ResetStore();
  if (choice > 1) layout.StartPage();
  SourceReader reader(file), pieces(twin);
  // The whole file's lines come with their masks where the processor can,
  // as in a run; the pieces' without.
  reader.MakeLineMasks(true);
  long lines = 0, line_bytes = 0;
  while (!reader.EndOfInput()) {
    // This check and the one after the loop together make both readers end at the same line.
    Require(!pieces.EndOfInput(), "short reads end the input early");
    const std::string_view line = reader.ReadSourceLine();
    CheckLine(line);
    Require(pieces.ReadSourceLine() == line, "short reads give other lines");
    ++lines;
    line_bytes += static_cast<long>(line.size());
    if (choice > 1) layout.ListSourceLine(line);
    // A listing alone never reaches the scanner: the store stays empty, so its checks and the
    // totals are skipped below.
    if (choice == 2) continue;
    // The sink accepts tokens only between BeginLine and EndLine, so a token filed outside the
    // scan of its line aborts.
    sink.BeginLine(line);
    scanner.ScanLine(line, reader.LastLineMasks(), reader.LastLineMaskStart());
    sink.EndLine();
    Require(echo.echoes == lines, "a line echoed other than once");
  }
  Require(pieces.EndOfInput(), "short reads give more lines");
  if (choice != 2) {
    CheckStore(store, sink.Expected());
    PrintSymbolReport(store, scanner.LineTotal(), scanner.ByteTotal(), layout);
  }
  // These two form feeds, with no line end after either, are the tail that CheckTotals cuts off
  // before it looks for the totals line.
  PrintText(output, "\f", Separator::Semicolon);
  PrintText(output, "\f", Separator::Semicolon);
  if (choice != 2) CheckTotals(output.bytes, store, lines, line_bytes);
}

}  // namespace
}  // namespace brambler::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace brambler;
  using namespace brambler::fuzz;
  if (size < 2) return 0;
  // A first byte of 0x85 gives 5 % 3 = 2 and so choice 3, while its high bit asks for the disk
  // that fills up.
  const float choice = static_cast<float>(1 + (data[0] & 0x7f) % 3);
  const bool fills_up = (data[0] & 0x80) != 0;
  const std::string bytes(reinterpret_cast<const char*>(data) + 2, size - 2);

  auto file = std::make_unique<FakeOutputFile>();
  // The limit runs from 0 to 255 * 29 = 7395 bytes.
  if (fills_up) file->FailAfter(std::size_t{data[1]} * 29, errors::kDiskFull);
  // Taken here because the move below leaves file null; the contents are still read after the disk
  // is closed.
  const auto written = file->Contents();
  DiskTarget disk(std::move(file));
  RecordingTarget output(disk);
  int code = 0;
  bool refused = false;
  try {
    Process(bytes, choice, std::size_t{data[1]} + 1, output);
  } catch (const RunError& error) {
    code = error.Code();
    refused = code == errors::kDiskFull;
  }
  // Close runs even after Process threw, and it can be the first call to meet the full disk. An
  // earlier error keeps its code, but refused is still set.
  try {
    disk.Close();
  } catch (const RunError& error) {
    refused = refused || error.Code() == errors::kDiskFull;
    if (code == 0) code = error.Code();
  }
  Require(code == 0 || code == errors::kOverflow || (fills_up && code == errors::kDiskFull),
          "an error other than overflow or a full disk");

  const std::string& printed = output.bytes;
  // The mark needs a byte after the text: 127 printed bytes give a file of 128, while 128 give
  // 256.
  const std::size_t full = (printed.size() / 128 + 1) * 128;
  std::string expected = printed + '\x1a';
  expected.resize(full, '\0');
  const std::string& bytes_on_disk = written->bytes;
  Require(written->closed && written->writes_after_close == 0, "the file is not closed once");
  // The second half catches a file that is too short although no error was thrown; the Require
  // below then aborts.
  if (refused || (fills_up && bytes_on_disk.size() < full)) {
    Require(refused, "a refused write passed as success");
    Require(bytes_on_disk.size() < full, "a full disk took every byte");
    Require(expected.compare(0, bytes_on_disk.size(), bytes_on_disk) == 0,
            "a full disk keeps other bytes than those printed before");
    return 0;
  }
  Require(bytes_on_disk.size() == full, "the file is not the next multiple of 128 long");
  Require(bytes_on_disk.compare(0, printed.size() + 1, expected, 0, printed.size() + 1) == 0,
          "the file is not the printed bytes and the mark");
  return 0;
}
