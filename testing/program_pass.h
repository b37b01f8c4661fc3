#pragma once

#include <string>
#include <string_view>

#include "source/keyword_table.h"
#include "source/line_scanner.h"
#include "source/source_reader.h"
#include "store/program_map.h"
#include "store/symbol_store.h"
#include "store/token_tee.h"
#include "testing/fake_input_file.h"

namespace brambler {

struct PassTotals {
  float lines = 0;
  float bytes = 0;
};

// For tests: a program's bytes through the reader and the scanner, heard by
// the store and the map, one line at a time as a run takes them.
inline PassTotals PassProgramBytes(const std::string& bytes, SymbolStore& store, ProgramMap& map) {
  static const KeywordTable keywords;
  FakeInputFile file(bytes);
  SourceReader reader(file);
  reader.MakeLineMasks(true);
  TokenTee tee(store, map);
  LineScanner scanner(keywords, tee, &map);
  while (!reader.EndOfInput()) {
    const std::string_view line = reader.ReadSourceLine();
    map.StartLine(line);
    scanner.ScanLine(line, reader.LastLineMasks(), reader.LastLineMaskStart());
    map.EndLine(reader.LastLineEnd());
  }
  return {scanner.LineTotal(), scanner.ByteTotal()};
}

}  // namespace brambler
