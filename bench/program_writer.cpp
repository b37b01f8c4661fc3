#include "bench/program_writer.h"

#include <algorithm>
#include <string_view>

namespace brambler {
namespace {

constexpr std::size_t kLongestLine = 250;    // below the reader's 255, so no line is cut
constexpr std::uint64_t kTailReserve = 300;  // room left for the exact-size tail
constexpr std::size_t kFlushSize = 1 << 20;

}  // namespace

ProgramWriter::ProgramWriter(std::uint64_t seed, int name_count, bool short_lines)
    : random_(seed), names_(random_, name_count), statements_(random_, names_, short_lines) {}

bool ProgramWriter::Write(std::uint64_t bytes, std::ostream& out) {
  std::string buffer;
  auto flush = [&] {
    out.write(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    buffer.clear();
  };
  std::uint64_t remaining = std::max(bytes, kMinimumBytes) - 1;  // the last byte is the 26
  for (;;) {
    const LinePlace place = place_;
    const std::uint32_t pass = pass_;
    std::string line = NextLine();
    if (line.size() + 2 + kTailReserve > remaining) {
      place_ = place;  // the tail takes this number instead
      pass_ = pass;
      break;
    }
    buffer += line;
    buffer += "\r\n";
    remaining -= line.size() + 2;
    if (buffer.size() >= kFlushSize) flush();
  }
  // The tail gives the exact size: 200-character remarks, then one of the size left.
  while (remaining > kLongestLine + 2) {
    buffer += Filler(200) + "\r\n";
    remaining -= 202;
  }
  buffer += Filler(remaining - 2) + "\r\n";
  buffer += '\x1a';
  flush();
  out.flush();
  return static_cast<bool>(out);
}

std::string ProgramWriter::NextNumber() {
  std::string text = std::to_string(place_.Number());
  if (++place_.index == kLinesPerPass) {
    place_.index = 0;
    place_.last_digit = ++pass_ % 10;
  }
  return text;
}

std::string ProgramWriter::NextLine() {
  const LinePlace here = place_;
  std::string line = NextNumber() + ' ';
  statements_.LineBody(line, here);
  if (line.size() > kLongestLine) line.resize(kLongestLine);
  return line;
}

std::string ProgramWriter::Filler(std::uint64_t size) {
  static constexpr std::string_view kPattern = " END OF THE GENERATED PROGRAM.";
  std::string line = NextNumber() + " '";
  for (std::size_t i = 0; line.size() < size; ++i) line += kPattern[i % kPattern.size()];
  line.resize(size);
  return line;
}

}  // namespace brambler
