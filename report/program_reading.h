#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "report/program_checks.h"
#include "store/program_map.h"
#include "store/symbol_tables.h"

namespace brambler {

// One row of the cross-reference table as the report prints it.
struct TableEntry {
  enum class Kind : std::uint8_t { kLine, kConstant, kName };
  std::string text;  // without the blanks a number-like key begins with
  Kind kind = Kind::kName;
  std::vector<std::uint32_t> refs;  // the line numbers printed, 0..65535
  // For each reference, the program line it comes from (an index into the
  // map's lines).
  std::vector<std::uint32_t> ref_lines;
  std::int64_t symbol = -1;  // in the map
};

// All that one file's run knows, for the forms that show it whole: the map
// of the program, the table in the report's order, the totals, the problems.
struct ProgramReading {
  std::string name;          // as given
  std::string page_heading;  // as the report's pages carry it
  ProgramMap map{false};
  std::vector<TableEntry> entries;
  // The entry of each symbol of the map.
  std::vector<std::int64_t> entry_of_symbol;
  float line_total = 0;
  float byte_total = 0;
  std::int64_t symbol_count = 0;
  std::int64_t reference_count = 0;
  std::vector<Problem> problems;
};

// Put together at the end of the file, when the store is complete.
ProgramReading ReadProgram(std::string name, std::string page_heading, ProgramMap map,
                           const SymbolTables& store, float line_total, float byte_total);

}  // namespace brambler
