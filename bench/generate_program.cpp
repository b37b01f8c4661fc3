// Writes a large, realistic BASIC program saved as DOS text, for the
// benchmarks: generate_program --bytes 67108864 --seed 1 [--names 5000]
// [--mix plain|short] [--out FILE]. The short mix has one statement a line,
// no remarks or DATA lists: shorter lines and more symbols to a byte.
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>

#include "bench/program_writer.h"

namespace {

constexpr std::string_view kUsage =
    "usage: generate_program [--bytes N] [--seed S] [--names N] [--mix plain|short] [--out FILE]\n";

// Takes only a whole unsigned decimal number: from_chars reads no sign or leading blank and
// reports overflow, and the end check refuses 12x. On that last failure value has already been
// changed.
bool ParseCount(std::string_view text, std::uint64_t& value) {
  const char* end = text.data() + text.size();
  auto [rest, error] = std::from_chars(text.data(), end, value);
  return error == std::errc() && rest == end;
}

}  // namespace

// Returns 2 for bad arguments and 1 when the program cannot be written.
int main(int argc, char** argv) {
  std::uint64_t bytes = 1 << 20;
  std::uint64_t seed = 1;
  std::uint64_t names = 5000;
  std::string out_name;
  bool short_lines = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view option = argv[i];
    // Each option takes a value, so one standing last gets the usage text.
    if (i + 1 >= argc) {
      std::cerr << kUsage;
      return 2;
    }
    const std::string_view value = argv[++i];
    bool ok = true;
    if (option == "--bytes") {
      ok = ParseCount(value, bytes) && bytes >= brambler::ProgramWriter::kMinimumBytes;
    } else if (option == "--seed") {
      ok = ParseCount(value, seed);
    } else if (option == "--names") {
      // The upper limit also keeps the later cast to int within range.
      ok = ParseCount(value, names) && names >= 1 && names <= 1000000;
    } else if (option == "--mix") {
      ok = value == "plain" || value == "short";
      short_lines = value == "short";
    } else if (option == "--out") {
      out_name = value;
    } else {
      ok = false;
    }
    if (!ok) {
      std::cerr << "generate_program: bad " << option << " " << value << "\n" << kUsage;
      return 2;
    }
  }
  brambler::ProgramWriter writer(seed, static_cast<int>(names), short_lines);
  bool written = false;
  if (out_name.empty()) {
    std::ios::sync_with_stdio(false);
    written = writer.Write(bytes, std::cout);
  } else {
    // Binary mode keeps CR LF and byte 26 as written on platforms that translate text.
    std::ofstream file(out_name, std::ios::binary | std::ios::trunc);
    written = file && writer.Write(bytes, file);
    // Closing flushes what the stream still buffers, and that can fail too, so the result is read
    // only after it. When the file did not open, Write is not called.
    file.close();
    written = written && !file.fail();
  }
  if (!written) {
    std::cerr << "generate_program: cannot write " << (out_name.empty() ? "stdout" : out_name)
              << "\n";
    return 1;
  }
  return 0;
}
