/*
 * Streams one JSON document to a DocumentSink: Begin opens the files array, AddFile writes one
 * object for a file, and End closes the array. The calls must come in that order, with Begin and
 * End once each, since nothing here checks the nesting. With no AddFile between them the array is
 * empty and the document is still valid.
 */
#include "report/json_data.h"

#include <cstdio>
#include <string>

#include "report/text_forms.h"

namespace brambler {
namespace {

const char* KindName(TableEntry::Kind kind) {
  switch (kind) {
    case TableEntry::Kind::kLine:
      return "line";
    case TableEntry::Kind::kConstant:
      return "constant";
    case TableEntry::Kind::kName:
      return "name";
  }
  // Reached only by a value outside the three enumerators, so that the entry still gets a kind.
  return "name";
}

void AppendString(std::string& out, std::string_view utf8) {
  out.push_back('"');
  AppendJsonText(out, utf8);
  out.push_back('"');
}

// A total as the whole number its real holds.
void AppendTotal(std::string& out, double total) {
  char text[48];
  // Writes neither a point nor an exponent: 1500000.0 gives 1500000.
  std::snprintf(text, sizeof text, "%.0f", total);
  out += text;
}

}  // namespace

void JsonData::Begin() { sink_.Write("{\"files\":["); }

void JsonData::AddFile(const ProgramReading& reading) {
  // The comma goes before each file but the first, as AddFile can't tell which file is the last.
  std::string out = first_file_ ? "\n" : ",\n";
  first_file_ = false;
  std::string name;
  // AppendString takes UTF-8, so the host's name is converted before it is quoted.
  AppendHostText(name, reading.name);
  out += "{\"name\":";
  AppendString(out, name);
  out += ",\"lines\":";
  AppendTotal(out, reading.line_total);
  out += ",\"bytes\":";
  AppendTotal(out, reading.byte_total);
  out += ",\"symbols\":" + std::to_string(reading.symbol_count);
  out += ",\"references\":" + std::to_string(reading.reference_count);
  out += ",\"entries\":[";
  for (std::size_t i = 0; i < reading.entries.size(); ++i) {
    const TableEntry& entry = reading.entries[i];
    out += i == 0 ? "\n" : ",\n";
    out += "{\"text\":";
    AppendString(out, entry.text);
    out += ",\"kind\":\"";
    out += KindName(entry.kind);
    out += "\",\"refs\":[";
    for (std::size_t r = 0; r < entry.refs.size(); ++r) {
      if (r > 0) out.push_back(',');
      out += std::to_string(entry.refs[r]);
    }
    out += "]}";
    WritePiece(sink_, out);
  }
  out += "],\n\"problems\":[";
  for (std::size_t i = 0; i < reading.problems.size(); ++i) {
    const Problem& problem = reading.problems[i];
    out += i == 0 ? "\n" : ",\n";
    out += "{\"line\":" + std::to_string(problem.place.line);
    out += ",\"column\":" + std::to_string(problem.place.column);
    out += ",\"message\":";
    AppendString(out, problem.message);
    out += "}";
  }
  out += "]}";
  sink_.Write(out);
}

void JsonData::End() { sink_.Write("\n]}\n"); }

}  // namespace brambler
