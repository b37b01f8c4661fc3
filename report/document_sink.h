#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace brambler {

// Where a document of the run goes, in pieces, as it is made.
class DocumentSink {
 public:
  virtual ~DocumentSink() = default;
  virtual void Write(std::string_view bytes) = 0;
};

// A document goes out in pieces of about this size as it is made, so that a
// large program's document is never held whole.
inline constexpr std::size_t kDocumentPiece = 64 * 1024;

// Hands the text made so far to the sink once it is a piece's size.
inline void WritePiece(DocumentSink& sink, std::string& text) {
  if (text.size() < kDocumentPiece) return;
  sink.Write(text);
  text.clear();
}

}  // namespace brambler
