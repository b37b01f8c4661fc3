#pragma once

#include "report/document_sink.h"
#include "report/program_reading.h"

namespace brambler {

// The cross reference of the run as one JSON document: for each file its
// totals, its table in the report's order and its problems.
class JsonData {
 public:
  explicit JsonData(DocumentSink& sink) : sink_(sink) {}
  void Begin();
  void AddFile(const ProgramReading& reading);
  void End();

 private:
  DocumentSink& sink_;
  bool first_file_ = true;
};

}  // namespace brambler
