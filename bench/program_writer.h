#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "bench/name_pool.h"
#include "bench/random_source.h"
#include "bench/statement_writer.h"

namespace brambler {

// Writes a large BASIC program saved as DOS text: numbered lines in steps of
// 10 that start again from the bottom with the next last digit when they
// reach the top, so every number stays below 65530; CR LF after each line and
// one byte 26 at the end. The same seed gives the same bytes.
class ProgramWriter {
 public:
  static constexpr std::uint64_t kMinimumBytes = 16;

  ProgramWriter(std::uint64_t seed, int name_count, bool short_lines = false);

  // Exactly `bytes` bytes (at least kMinimumBytes). False when the stream fails.
  bool Write(std::uint64_t bytes, std::ostream& out);

  // The next line, without its line end.
  std::string NextLine();

 private:
  std::string NextNumber();
  std::string Filler(std::uint64_t size);

  RandomSource random_;
  NamePool names_;
  StatementWriter statements_;
  std::uint32_t pass_ = 0;
  LinePlace place_;
};

}  // namespace brambler
