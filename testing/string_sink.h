#pragma once

#include <string>
#include <string_view>

#include "report/document_sink.h"

namespace brambler {

// For tests: a document sink that keeps what is written.
struct StringSink : DocumentSink {
  void Write(std::string_view bytes) override { text += bytes; }
  std::string text;
};

}  // namespace brambler
