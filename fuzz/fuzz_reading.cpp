// Arbitrary bytes as a program, through the same pass as a run with a
// reading, to the page, the data and the tags: the data is valid JSON, every
// link of the page finds its element, no id is given twice, nothing of the
// program becomes markup, the tags are sorted, and a map kept for the checks
// alone finds the same problems as a whole one.

#include <algorithm>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/require.h"
#include "platform/run_error.h"
#include "report/check_list.h"
#include "report/html_page.h"
#include "report/json_data.h"
#include "report/tags_file.h"
#include "testing/read_program_fixture.h"
#include "testing/string_sink.h"

namespace brambler::fuzz {
namespace {

// The values of every attribute name="..." in the page.
std::vector<std::string> Attributes(const std::string& page, std::string_view name) {
  std::vector<std::string> values;
  const std::string opening = std::string(name) + "=\"";
  for (std::size_t at = page.find(opening); at != std::string::npos; at = page.find(opening, at)) {
    at += opening.size();
    const std::size_t end = page.find('"', at);
    values.push_back(page.substr(at, end - at));
  }
  return values;
}

void CheckPage(const ProgramReading& reading) {
  StringSink sink;
  HtmlPage page(sink, {reading.name});
  page.Begin();
  page.AddFile(reading);
  page.End();
  const std::string& html = sink.text;
  std::set<std::string> ids;
  for (const std::string& id : Attributes(html, "id")) {
    Require(ids.insert(id).second, "an id given twice");
  }
  for (const std::string& link : Attributes(html, "href")) {
    Require(link.starts_with("#") && ids.contains(link.substr(1)), "a link without its element");
  }
  const std::string body = html.substr(html.find("<body>"));
  for (const char* markup : {"<script", "<img", "<!--", "</pre", "<iframe", "<style"}) {
    Require(body.find(markup) == std::string::npos, "program text became markup");
  }
  Require(html.find('\r') == std::string::npos && html.find('\0') == std::string::npos,
          "a raw control byte in the page");
}

void CheckData(const ProgramReading& reading) {
  StringSink sink;
  JsonData data(sink);
  data.Begin();
  data.AddFile(reading);
  data.End();
  Require(nlohmann::json::accept(sink.text), "the data is not valid JSON");
}

void CheckTags(const ProgramReading& reading) {
  StringSink sink;
  TagsFile tags(sink);
  tags.AddFile(reading, "P.BAS");
  tags.End();
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < sink.text.size();) {
    const std::size_t end = sink.text.find('\n', at);
    lines.push_back(sink.text.substr(at, end - at));
    at = end + 1;
  }
  Require(std::is_sorted(lines.begin(), lines.end()), "the tags are not sorted");
}

std::string Problems(const ProgramReading& reading) {
  StringSink sink;
  WriteCheckList(reading, sink);
  return sink.text;
}

}  // namespace
}  // namespace brambler::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace brambler;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  try {
    const ProgramReading whole = ReadProgramBytes(bytes, "P\xff<.BAS");
    fuzz::CheckPage(whole);
    fuzz::CheckData(whole);
    fuzz::CheckTags(whole);
    const ProgramReading lean = ReadProgramBytes(bytes, "P\xff<.BAS", "", false);
    fuzz::Require(fuzz::Problems(lean) == fuzz::Problems(whole), "the lean map's problems differ");
  } catch (const RunError&) {
    // A line number too large to file ends the run before any document.
  }
  return 0;
}
