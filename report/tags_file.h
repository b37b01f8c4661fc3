#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "report/document_sink.h"
#include "report/program_reading.h"

namespace brambler {

// A tags file for the run, in the extended format editors read: one tag per
// numbered program line (kind l), named by its line number as the cross
// reference prints it, and one per function a DEF FN defines (kind f), each
// addressed by its text line. Sorted by bytes, as the header says.
class TagsFile {
 public:
  explicit TagsFile(DocumentSink& sink) : sink_(sink) {}
  // file_name is how the tags name the file: a path from the tags file's folder.
  // False when a tag could not be written for that name (a TAB or line end in it).
  bool AddFile(const ProgramReading& reading, std::string_view file_name);
  void End();

 private:
  DocumentSink& sink_;
  std::vector<std::string> tags_;
};

}  // namespace brambler
