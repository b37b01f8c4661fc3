#pragma once

#include <string>
#include <vector>

#include "bench/name_pool.h"
#include "bench/random_source.h"

namespace brambler {

// The pieces statements are made of: conditions, numeric expressions with
// names, array elements, calls and constants (decimal, &H, &O, &), and words
// for strings and remarks. Each appends to the text it is given.
class ExpressionWriter {
 public:
  // arrays: the names dimensioned so far, kept by the statement writer.
  ExpressionWriter(RandomSource& random, const NamePool& names,
                   const std::vector<std::string>& arrays);

  void Condition(std::string& out);
  void Expression(std::string& out);
  void Term(std::string& out);
  void Constant(std::string& out);
  void Words(std::string& out, int count);

 private:
  RandomSource& random_;
  const NamePool& names_;
  const std::vector<std::string>& arrays_;
};

}  // namespace brambler
