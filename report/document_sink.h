#pragma once

#include <string_view>

namespace brambler {

// Where a document of the run goes, in pieces, as it is made.
class DocumentSink {
 public:
  virtual ~DocumentSink() = default;
  virtual void Write(std::string_view bytes) = 0;
};

}  // namespace brambler
