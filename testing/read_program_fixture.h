#pragma once

#include <string>

#include "report/program_reading.h"
#include "source/keyword_table.h"
#include "source/line_scanner.h"
#include "source/source_reader.h"
#include "store/program_map.h"
#include "store/symbol_store.h"
#include "store/token_tee.h"
#include "testing/fake_input_file.h"

namespace brambler {

// For tests: a program's bytes through the reader, the scanner, the store and
// the map, one line at a time as a run takes them, and the reading made of it.
inline ProgramReading ReadProgramBytes(
    const std::string& bytes, const std::string& name = "P.BAS",
    const std::string& heading = "'P.BAS'       01-01-1970     00:00:00", bool whole = true) {
  static const KeywordTable keywords;
  FakeInputFile file(bytes);
  SourceReader reader(file);
  SymbolStore store;
  ProgramMap map(whole);
  TokenTee tee(store, map);
  LineScanner scanner(keywords, tee, &map);
  while (!reader.EndOfInput()) {
    const std::string_view line = reader.ReadSourceLine();
    map.StartLine(line);
    scanner.ScanLine(line);
    map.EndLine(reader.LastLineEnd());
  }
  return ReadProgram(name, heading, std::move(map), store, scanner.LineTotal(),
                     scanner.ByteTotal());
}

}  // namespace brambler
