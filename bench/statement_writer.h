#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "bench/expression_writer.h"
#include "bench/name_pool.h"
#include "bench/random_source.h"

namespace brambler {

// Line numbers come in passes of 10, 20, .. 65520 plus a last digit 0..9.
inline constexpr std::uint32_t kLinesPerPass = 6552;

struct LinePlace {
  std::uint32_t index = 0;       // within the pass
  std::uint32_t last_digit = 0;  // the pass's
  std::uint32_t Number() const { return 10 * (index + 1) + last_digit; }
};

// The text of a program line after its number: statements, remarks, DATA
// lists, loops that are opened and later closed, arrays that are dimensioned
// and later erased. Jumps go to lines of the same pass, mostly nearby.
// Short lines hold one statement each and no remarks, DATA lists or
// strings of words: more names and numbers to a byte.
class StatementWriter {
 public:
  StatementWriter(RandomSource& random, const NamePool& names, bool short_lines = false);

  void LineBody(std::string& line, LinePlace here);

 private:
  void Statements(std::string& line, LinePlace here);
  void Statement(std::string& line, LinePlace here);
  void Assignment(std::string& line);
  void PrintStatement(std::string& line);
  void IfStatement(std::string& line, LinePlace here);
  void Jump(std::string& line, LinePlace here);
  void DataList(std::string& line);
  void Declaration(std::string& line);
  std::string Target(LinePlace here);

  RandomSource& random_;
  const NamePool& names_;
  bool short_lines_;
  std::vector<std::string> open_loops_;
  std::vector<std::string> arrays_;
  ExpressionWriter expressions_;  // after arrays_, which it reads
};

}  // namespace brambler
