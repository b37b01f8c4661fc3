#pragma once

#include <string_view>

#include "source/token_sink.h"

namespace brambler {

// Counts the tokens a scanner files and keeps nothing else, for runs too
// long to record.
class CountingSink : public TokenSink {
 public:
  void FlushToken(std::string_view, std::string_view, float) override { ++tokens; }
  long tokens = 0;
};

}  // namespace brambler
