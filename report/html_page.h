#pragma once

#include <string>
#include <vector>

#include "report/document_sink.h"
#include "report/program_reading.h"

namespace brambler {

// One self-contained HTML page for the run: for each file its problems, its
// listing as the listing lays it out, page headings kept as markers, and its
// cross-reference table, everything linked. Program bytes are only ever text.
class HtmlPage {
 public:
  // The files' names as given, in the order their readings will come.
  HtmlPage(DocumentSink& sink, std::vector<std::string> names)
      : sink_(sink), names_(std::move(names)) {}
  void Begin();
  void AddFile(const ProgramReading& reading);
  void End();

 private:
  std::string IdPrefix(std::size_t file) const;

  DocumentSink& sink_;
  std::vector<std::string> names_;
  std::size_t files_added_ = 0;
};

// A listing row: the bytes from begin to end of one program line, printed as
// one listing line.
struct ListingRow {
  std::uint32_t begin = 0;
  std::uint32_t end = 0;
};

// The rows of a program line as the listing prints them: a piece before each
// line feed, then the rest in chunks of the listing's width.
std::vector<ListingRow> ListingRows(std::string_view line);

}  // namespace brambler
