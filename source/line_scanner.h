#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "source/keyword_table.h"
#include "source/token_sink.h"

namespace brambler {

// Splits each source line into its line number and tokens, handing every
// token to the sink at its boundary.
class LineScanner {
 public:
  // echo is nullptr when the line numbers are not to be echoed.
  LineScanner(const KeywordTable& keywords, TokenSink& sink, LineNumberEcho* echo);
  void ResetFile();  // LineTotal and ByteTotal; no token outlives its line
  void ScanLine(std::string_view source_line);
  // Counted exactly; shown as the single-precision reals the report prints.
  float LineTotal() const { return static_cast<float>(line_total_); }
  float ByteTotal() const { return static_cast<float>(byte_total_); }

 private:
  // What a keyword does to the scan besides being skipped.
  enum class KeywordAction : std::uint8_t { kSkip, kData, kRem, kReference, kErase };

  // plain is the field's value where it is plain digits, else -1.
  void ReadLineNumber(std::string_view field, long plain);
  // Each gives the index of the last character it took.
  std::size_t ScanLetter(std::size_t at);
  std::size_t KeywordStep(std::size_t at, int keyword);
  std::size_t TakeToken(std::size_t start);

  const KeywordTable& keywords_;
  TokenSink& sink_;
  LineNumberEcho* echo_;
  std::array<KeywordAction, KeywordTable::kSentinel + 1> keyword_actions_{};
  std::uint64_t line_total_ = 0;
  std::uint64_t byte_total_ = 0;
  float current_line_number_ = 0;
  int reference_mode_ = 0;
  std::string_view name_suffix_;
  std::string_view line_;
};

}  // namespace brambler
