#pragma once

#include <string_view>

#include "source/token_sink.h"

namespace brambler {

class KeywordTable;

// Splits each source line into its line number and tokens, handing every
// token to the sink at its boundary.
class LineScanner {
 public:
  // echo is nullptr when the line numbers are not to be echoed.
  LineScanner(const KeywordTable& keywords, TokenSink& sink, LineNumberEcho* echo);
  void ResetFile();  // LineTotal, ByteTotal, PendingToken, CurrentChar
  void ScanLine(std::string_view source_line);
  float LineTotal() const;
  float ByteTotal() const;
};

// Whether ScanLine echoes: not when the listing is on the screen device.
bool EchoesLineNumbers(std::string_view output_name, float report_choice);

}  // namespace brambler
