#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "bench/random_source.h"

namespace brambler {

// The variable names of a generated program: distinct, upper case, none
// beginning with a keyword (the scanner would split such a name), numeric
// names apart from string names so the statements stay plausible.
class NamePool {
 public:
  NamePool(RandomSource& random, int count);

  // A numeric name (no mark, or %, !, #) and a string name (ending in $);
  // the first few of each are used far more often than the rest.
  const std::string& Numeric(RandomSource& random) const;
  const std::string& Text(RandomSource& random) const;
  std::size_t size() const { return numeric_.size() + text_.size(); }

 private:
  std::vector<std::string> numeric_;
  std::vector<std::string> text_;
};

// Whether the text begins with a keyword of the scanner's table.
bool BeginsWithKeyword(const std::string& text);

}  // namespace brambler
