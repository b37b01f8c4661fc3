#pragma once

#include <array>
#include <cstdint>
#include <string>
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
  void ResetFile();  // LineTotal, ByteTotal, PendingToken, CurrentChar
  void ScanLine(std::string_view source_line);
  float LineTotal() const { return line_total_; }
  float ByteTotal() const { return byte_total_; }

 private:
  // What a keyword does to the scan besides being skipped.
  enum class KeywordAction : std::uint8_t { kSkip, kData, kRem, kReference, kErase };

  void ReadLineNumber(std::string_view source_line, int field_length);
  // Both give the position scanning goes on from, or 0 when the line is finished.
  int ScanLetter(std::string_view source_line, int position);
  int KeywordStep(std::string_view source_line, int position, int keyword);
  void AppendIfPending();
  void FlushToken();

  const KeywordTable& keywords_;
  TokenSink& sink_;
  LineNumberEcho* echo_;
  std::array<KeywordAction, KeywordTable::kSentinel + 1> keyword_actions_{};
  float line_total_ = 0;
  float byte_total_ = 0;
  float current_line_number_ = 0;
  int reference_mode_ = 0;
  std::string_view name_suffix_;
  std::string pending_token_;
  char current_char_ = '\0';
};

// Whether ScanLine echoes: not when the listing is on the screen device.
bool EchoesLineNumbers(std::string_view output_name, float report_choice);

}  // namespace brambler
