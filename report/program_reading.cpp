/*
 * Gathers one file's totals, problems and table entries into a ProgramReading. Entries follow the
 * order in which the store visits its symbols, and each is tied to a map symbol where one with its
 * text is still free. The map is read throughout and so is moved into the result last.
 */
#include "report/program_reading.h"

#include <utility>

namespace brambler {
namespace {

constexpr std::int32_t kFoldDistance = 65536;

}  // namespace

ProgramReading ReadProgram(std::string name, std::string page_heading, ProgramMap map,
                           const SymbolTables& store, float line_total, float byte_total) {
  ProgramReading reading;
  reading.name = std::move(name);
  reading.page_heading = std::move(page_heading);
  reading.line_total = line_total;
  reading.byte_total = byte_total;
  reading.symbol_count = store.SymbolCount();
  reading.reference_count = store.ReferenceCount();
  reading.problems = CheckProgram(map);
  reading.entry_of_symbol.assign(map.Symbols().size(), -1);
  store.VisitSymbols([&](std::string_view symbol_text, SymbolTables::RefLines ref_lines) {
    TableEntry& entry = reading.entries.emplace_back();
    const std::size_t first = symbol_text.find_first_not_of(' ');
    entry.text = first == std::string_view::npos ? "" : std::string(symbol_text.substr(first));
    for (std::int16_t ref_line : ref_lines) {
      entry.refs.push_back(
          static_cast<std::uint32_t>(ref_line < 0 ? ref_line + kFoldDistance : ref_line));
    }
    // A number-like key can read like a name, but its chain comes before
    // every name's: of two symbols with one text, the first is number-like.
    std::int64_t found = map.FindSymbol(symbol_text, false);
    if (found < 0 || reading.entry_of_symbol[found] >= 0) found = map.FindSymbol(symbol_text, true);
    // An entry without a free match stays in the table, with symbol -1 and the default kind.
    if (found < 0 || reading.entry_of_symbol[found] >= 0) return;
    const ProgramMap::Symbol& known = map.Symbols()[found];
    entry.symbol = found;
    reading.entry_of_symbol[found] = static_cast<std::int64_t>(reading.entries.size() - 1);
    if (known.name) {
      entry.kind = TableEntry::Kind::kName;
    } else {
      entry.kind = known.has_line_reference ? TableEntry::Kind::kLine : TableEntry::Kind::kConstant;
    }
    // The two lists are paired by position, so they are joined just where their lengths agree;
    // otherwise ref_lines stays empty.
    if (known.ref_lines.size() == entry.refs.size()) entry.ref_lines = known.ref_lines;
  });
  reading.map = std::move(map);
  return reading;
}

}  // namespace brambler
