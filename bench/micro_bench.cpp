// Microbenchmarks of the stages a line passes through: reading, scanning,
// filing in the store and printing the cross-reference report, each over a
// generated program of 1 MB and 8 MB (the pair shows whether a stage grows
// linearly); and the echo of line numbers on the screen and its transcript.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "bench/program_writer.h"
#include "platform/text_screen.h"
#include "platform/transcript_view.h"
#include "report/disk_target.h"
#include "report/page_layout.h"
#include "report/symbol_report.h"
#include "run/console_echo.h"
#include "source/keyword_table.h"
#include "source/line_scanner.h"
#include "source/source_reader.h"
#include "store/symbol_store.h"
#include "testing/fake_input_file.h"
#include "testing/fake_output_file.h"

namespace brambler {
namespace {

// A scanned token that owns its text, so it outlives the view the scanner passed.
struct Token {
  std::string text;
  std::string_view name_suffix;  // "(" or empty, both static texts
  float line_number;
};

// Keeps every token for the fixture. The suffix is stored as one of two literals, because a view
// of the caller's would not be owned.
class TokenRecorder : public TokenSink {
 public:
  void FlushToken(std::string_view token, std::string_view name_suffix,
                  float current_line_number) override {
    tokens.push_back({std::string(token), name_suffix.empty() ? "" : "(", current_line_number});
  }
  std::vector<Token> tokens;
};

// Does almost nothing per token, so the scan benchmark measures the scanner and not its sink.
// DoNotOptimize makes the compiler treat the text pointer as used.
class TokenCounter : public TokenSink {
 public:
  void FlushToken(std::string_view token, std::string_view, float) override {
    benchmark::DoNotOptimize(token.data());
    ++count;
  }
  long count = 0;
};

// One generated program per size, with what each stage takes as its input.
struct Fixture {
  std::string bytes;
  std::vector<std::string> lines;
  std::vector<Token> tokens;
  float line_total = 0;
  float byte_total = 0;
};

// Builds the program for a size on the first request and returns the same fixture afterwards, so
// the benchmarks share it. References stay valid when another size is added, because a std::map
// does not move its elements. The benchmarks call it before their timed loops.
const Fixture& ProgramOf(std::int64_t size) {
  static std::map<std::int64_t, Fixture> fixtures;
  auto [it, added] = fixtures.try_emplace(size);
  Fixture& fixture = it->second;
  if (!added) return fixture;
  std::ostringstream out;
  ProgramWriter(1, 5000).Write(static_cast<std::uint64_t>(size), out);
  fixture.bytes = out.str();
  FakeInputFile file(fixture.bytes);
  SourceReader reader(file);
  while (!reader.EndOfInput()) fixture.lines.emplace_back(reader.ReadSourceLine());
  const KeywordTable keywords;
  TokenRecorder recorder;
  LineScanner scanner(keywords, recorder, nullptr);
  for (const std::string& line : fixture.lines) scanner.ScanLine(line);
  // The recorder is not used again, so its tokens are moved, not copied.
  fixture.tokens = std::move(recorder.tokens);
  fixture.line_total = scanner.LineTotal();
  fixture.byte_total = scanner.ByteTotal();
  return fixture;
}

void BM_ReadSourceLine(benchmark::State& state) {
  const Fixture& program = ProgramOf(state.range(0));
  for (auto _ : state) {
    // Each pass reads the input to its end and needs a fresh file; setting it up is kept out of
    // the measured time.
    state.PauseTiming();
    FakeInputFile file(program.bytes);
    state.ResumeTiming();
    SourceReader reader(file);
    while (!reader.EndOfInput()) benchmark::DoNotOptimize(reader.ReadSourceLine().data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(program.bytes.size()));
}

void BM_ScanLine(benchmark::State& state) {
  const Fixture& program = ProgramOf(state.range(0));
  const KeywordTable keywords;
  TokenCounter counter;
  LineScanner scanner(keywords, counter, nullptr);
  for (auto _ : state) {
    scanner.ResetFile();
    for (const std::string& line : program.lines) scanner.ScanLine(line);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(program.bytes.size()));
  // The counter runs on over all passes: 3 passes of 1000 tokens count 3000, and the division
  // gives 1000.
  state.counters["tokens"] = static_cast<double>(counter.count / state.iterations());
}

void FileAll(const Fixture& program, SymbolStore& store) {
  // The reset comes first so that each pass files into the store afresh, not on top of the pass
  // before.
  store.ResetStore();
  for (const Token& token : program.tokens) {
    store.FlushToken(token.text, token.name_suffix, token.line_number);
  }
}

void BM_FlushToken(benchmark::State& state) {
  const Fixture& program = ProgramOf(state.range(0));
  auto store = std::make_unique<SymbolStore>();
  for (auto _ : state) FileAll(program, *store);
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(program.tokens.size()));
  // The store still holds the last pass, so these count one program and not all the iterations.
  state.counters["symbols"] = static_cast<double>(store->SymbolCount());
  state.counters["references"] = static_cast<double>(store->ReferenceCount());
}

// The same tokens handed on a line at a time, as the scanner hands them.
void BM_FlushLine(benchmark::State& state) {
  const Fixture& program = ProgramOf(state.range(0));
  std::vector<PendingToken> pending;
  std::vector<std::pair<std::size_t, float>> lines;  // each line's first token and number
  // The tokens' texts side by side, with the room past them that a line has.
  std::string texts;
  // The whole string is built, room included, before any pointer into it is taken, since an append
  // could move the buffer.
  for (const Token& token : program.tokens) texts += token.text;
  texts.append(kLineRoomPast, ' ');
  std::size_t at = 0;
  for (const Token& token : program.tokens) {
    // A change of number starts a new line. The recorded tokens carry no other line mark, so lines
    // without tokens have no entry.
    if (lines.empty() || lines.back().second != token.line_number) {
      lines.emplace_back(pending.size(), token.line_number);
    }
    pending.push_back({texts.data() + at, static_cast<std::uint32_t>(token.text.size()),
                       !token.name_suffix.empty()});
    at += token.text.size();
  }
  // An end mark, so that each line's token count is the next entry's first minus its own: firsts
  // 0, 3 and 5 give spans of 3 and 2 tokens. Its number is never passed on.
  lines.emplace_back(pending.size(), 0.0f);
  auto store = std::make_unique<SymbolStore>();
  for (auto _ : state) {
    store->ResetStore();
    for (std::size_t line = 0; line + 1 < lines.size(); ++line) {
      const std::size_t first = lines[line].first;
      store->FlushLine(
          std::span<const PendingToken>(pending).subspan(first, lines[line + 1].first - first),
          lines[line].second);
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(program.tokens.size()));
  state.counters["references"] = static_cast<double>(store->ReferenceCount());
}

void BM_PrintSymbolReport(benchmark::State& state) {
  const Fixture& program = ProgramOf(state.range(0));
  auto store = std::make_unique<SymbolStore>();
  // The store is filled once, untimed; the timed part covers setting up the target and layout,
  // printing and closing.
  FileAll(program, *store);
  std::size_t report_bytes = 0;
  for (auto _ : state) {
    auto file = std::make_unique<FakeOutputFile>();
    // Taken before the move, which leaves file null; the byte count is read through it after the
    // target has been closed.
    const auto contents = file->Contents();
    DiskTarget target(std::move(file));
    PageLayout page(target, 1);
    page.BuildPageHeading("PROG.BAS", ClockReading{});
    PrintSymbolReport(*store, program.line_total, program.byte_total, page);
    target.Close();
    report_bytes = contents->bytes.size();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(report_bytes));
}

// Line numbers 10, 20, ... echoed in the zones of an 80-column screen whose
// transcript goes to /dev/null, as in a run with its output redirected.
void BM_ConsoleEcho(benchmark::State& state) {
  const int null = ::open("/dev/null", O_WRONLY);
  {
    // The inner block destroys the echo, screen and view, in that order, before the descriptor
    // given to the view is closed.
    TranscriptView view(null);
    TextScreen screen(80, view);
    ConsoleEcho echo(screen);
    for (auto _ : state) {
      for (std::int64_t line = 1; line <= state.range(0); ++line) {
        echo.EchoPlain(static_cast<long>(10 * line));
      }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
  }
  ::close(null);
}

constexpr std::int64_t kMegabyte = 1 << 20;

// The arguments are program sizes, so the benchmarks that read a program share two fixtures, one
// per size.
BENCHMARK(BM_ReadSourceLine)->Arg(kMegabyte)->Arg(8 * kMegabyte)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanLine)->Arg(kMegabyte)->Arg(8 * kMegabyte)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FlushToken)->Arg(kMegabyte)->Arg(8 * kMegabyte)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FlushLine)->Arg(kMegabyte)->Arg(8 * kMegabyte)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrintSymbolReport)->Arg(kMegabyte)->Arg(8 * kMegabyte)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConsoleEcho)->Arg(176878)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace brambler

BENCHMARK_MAIN();
