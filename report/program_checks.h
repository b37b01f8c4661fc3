#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "store/program_map.h"

namespace brambler {

// A problem of the program, at the place of the text where it starts.
struct Problem {
  TextPlace place;
  std::uint32_t line = 0;  // the program line it is in, an index into the map's lines
  std::string message;
};

// What the program certainly does wrong, in text order: references to lines
// the file does not have, line numbers that repeat or go down, lines without
// a line number, and what the tool itself cannot read as written.
std::vector<Problem> CheckProgram(const ProgramMap& map);

}  // namespace brambler
