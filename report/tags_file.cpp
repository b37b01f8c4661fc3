/*
 * Collects one tag string per numbered line and per defined function, file by file, and writes
 * them out together. AddFile may be called for several readings and only fills tags_; nothing
 * reaches the sink until End sorts the whole set, so End has to come after the last file.
 */
#include "report/tags_file.h"

#include <algorithm>
#include <cmath>

namespace brambler {
namespace {

constexpr double kFoldAbove = 32767;
constexpr double kFoldDistance = 65536;

// The line number as the cross reference prints a reference in that line,
// or -1 where the report could not record one.
long PrintedLine(float number) {
  double folded = number;
  // 40000 folds to -25536, fits the signed 16-bit range and comes back as 40000 below; 32767 is
  // left alone.
  if (folded > kFoldAbove) folded -= kFoldDistance;
  const double rounded = std::round(folded);
  if (rounded < -32768 || rounded > 32767) return -1;
  return static_cast<long>(rounded < 0 ? rounded + kFoldDistance : rounded);
}

std::string Tag(std::string_view name, std::string_view file_name, std::uint64_t line, char kind) {
  std::string tag(name);
  tag += '\t';
  tag += file_name;
  tag += '\t' + std::to_string(line) + ";\"\t" + kind + '\n';
  return tag;
}

}  // namespace

bool TagsFile::AddFile(const ProgramReading& reading, std::string_view file_name) {
  if (file_name.find_first_of("\t\r\n") != std::string_view::npos) return false;
  const ProgramMap& map = reading.map;
  for (const ProgramMap::Line& line : map.Lines()) {
    if (line.field != ProgramMap::Field::kNumbered || line.after_cut) continue;
    const long printed = PrintedLine(line.number);
    if (printed >= 0)
      tags_.push_back(Tag(std::to_string(printed), file_name, line.place.line, 'l'));
  }
  for (const ProgramMap::Token& token : map.Tokens()) {
    if (!token.defines_function) continue;
    std::string name = map.Symbols()[token.symbol].key;
    // A key that ends in "(" loses it, so "FNA(" is tagged as FNA while "FNB$" stays whole.
    if (name.ends_with('(')) name.pop_back();
    tags_.push_back(Tag(name, file_name, token.place.line, 'f'));
  }
  return true;
}

void TagsFile::End() {
  std::sort(tags_.begin(), tags_.end());
  // unique drops only equal neighbours, so it needs the sort before it.
  tags_.erase(std::unique(tags_.begin(), tags_.end()), tags_.end());
  std::string out =
      "!_TAG_FILE_FORMAT\t2\t/extended format/\n"
      "!_TAG_FILE_SORTED\t1\t/sorted by bytes/\n";
  for (const std::string& tag : tags_) {
    out += tag;
    WritePiece(sink_, out);
  }
  sink_.Write(out);
}

}  // namespace brambler
