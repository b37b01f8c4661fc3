#pragma once

#include <string_view>

namespace brambler {

// Receives every token the line scanner finishes, at its boundary: the
// pending token (never empty here), the name suffix in force and the line
// number the token is filed under.
class TokenSink {
 public:
  virtual ~TokenSink() = default;
  virtual void FlushToken(std::string_view token, std::string_view name_suffix,
                          float current_line_number) = 0;
};

// Shows each scanned line number as progress, before it is folded.
class LineNumberEcho {
 public:
  virtual ~LineNumberEcho() = default;
  virtual void Echo(float line_number) = 0;
};

}  // namespace brambler
