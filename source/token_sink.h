#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace brambler {

// What a line handed to the scanner has past its end that may be read: a
// word loaded at any of its bytes stays in it.
inline constexpr std::size_t kLineRoomPast = sizeof(std::uint64_t) - 1;

// A token the line scanner finished, kept until it is handed on with the
// others of its line: a view into the line (of at most 255 bytes), valid
// while the line is. The line has kLineRoomPast bytes past its end, so a
// sink may read a short token by one word from its first byte.
struct PendingToken {
  std::string_view Text() const { return {data, length}; }
  // The only suffix the scanner gives a name is that of ERASE.
  std::string_view NameSuffix() const { return erase ? "(" : std::string_view(); }

  const char* data;
  std::uint32_t length;
  bool erase;
};

// Receives every token the line scanner finishes: the pending token (never
// empty here), the name suffix in force and the line number the token is
// filed under.
class TokenSink {
 public:
  virtual ~TokenSink() = default;
  virtual void FlushToken(std::string_view token, std::string_view name_suffix,
                          float current_line_number) = 0;
  // Tokens of one line, in the order scanned, handed on before the next line
  // is read: one call a line rather than one a token. whole_line is the
  // line number as a whole number where that is known to be it (a plain
  // one), else kNotWholeLine: a sink that files a whole number in the 16-bit
  // range as it is need not convert the float then. Filed one by one unless
  // a sink does better.
  static constexpr std::int32_t kNotWholeLine = INT32_MIN;
  // The tokens from first up to end, never empty: no count of them is
  // formed and taken apart again, and a sink's loop needs no test before
  // its first token.
  virtual void FlushLine(const PendingToken* first, const PendingToken* end,
                         float current_line_number, std::int32_t whole_line) {
    static_cast<void>(whole_line);
    for (const PendingToken* token = first; token != end; ++token) {
      FlushToken(token->Text(), token->NameSuffix(), current_line_number);
    }
  }
  // A line of no tokens files nothing, nor is its number rounded.
  void FlushLine(std::span<const PendingToken> tokens, float current_line_number,
                 std::int32_t whole_line) {
    if (tokens.empty()) return;
    FlushLine(tokens.data(), tokens.data() + tokens.size(), current_line_number, whole_line);
  }
  void FlushLine(std::span<const PendingToken> tokens, float current_line_number) {
    FlushLine(tokens, current_line_number, kNotWholeLine);
  }
};

// Shows each scanned line number as progress, before it is folded.
class LineNumberEcho {
 public:
  virtual ~LineNumberEcho() = default;
  virtual void Echo(float line_number) = 0;
  // A line number written as plain digits (never negative), whose float is
  // the line number: an echo may take its digits from the integer.
  virtual void EchoPlain(long line_number) { Echo(static_cast<float>(line_number)); }
};

}  // namespace brambler
