/*
 * Makes the finished reading of a program in one call: a fresh store and map hear the whole pass,
 * then the map is moved into the reading with the pass's line and byte totals.
 */
#pragma once

#include <string>

#include "report/program_reading.h"
#include "store/program_map.h"
#include "store/symbol_store.h"
#include "testing/program_pass.h"

namespace brambler {

// For tests: the reading made of a program's bytes.
inline ProgramReading ReadProgramBytes(
    const std::string& bytes, const std::string& name = "P.BAS",
    const std::string& heading = "'P.BAS'       01-01-1970     00:00:00", bool whole = true) {
  SymbolStore store;
  ProgramMap map(whole);
  const PassTotals totals = PassProgramBytes(bytes, store, map);
  return ReadProgram(name, heading, std::move(map), store, totals.lines, totals.bytes);
}

}  // namespace brambler
