#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace brambler {

// What the run reports, decided once by the face that asked for it; the
// layers below only read these answers.
struct ReportChoice {
  bool lists = false;            // each file begins with a page and every line is listed
  bool cross_references = true;  // the lines are scanned and the table printed
  bool echoes = false;           // the scanned line numbers run by on the console

  // The menu's number, whatever it is: above 1 lists, all but 2 cross-reference;
  // only both on the screen device keep the echo off the report.
  static ReportChoice FromAnswer(float answer, std::string_view output_name);
  static constexpr ReportChoice CrossReference() { return {false, true, false}; }
  static constexpr ReportChoice Listing() { return {true, false, false}; }
  static constexpr ReportChoice Both() { return {true, true, false}; }
  bool operator==(const ReportChoice&) const = default;
};

// How the bytes of a report reach a file or standard output.
enum class OutputFormat {
  kDos,   // as a disk file of the system: CR LF, the end-of-file mark, records of 128
  kText,  // as host text: LF line ends, no mark, no filler
  // Documents made of the whole run instead of the report's pages:
  kHtml,  // one page to read and follow links in
  kJson,  // the cross reference as data
  kTags,  // a tags file for editors
};

inline bool IsDocument(OutputFormat format) {
  return format == OutputFormat::kHtml || format == OutputFormat::kJson ||
         format == OutputFormat::kTags;
}

// One run, however it was asked for: the dialogue and the command line both
// fill it, and the run loop works from it alone.
struct RunDescription {
  // Names as given; each page heading shows its file's name so.
  std::vector<std::string> input_files;
  std::string destination;
  ReportChoice report;
  OutputFormat format = OutputFormat::kDos;
  // Each program's problems are told, as compilers tell theirs.
  bool check = false;
  // False when only the problems are asked for.
  bool writes_report = true;
};

}  // namespace brambler
