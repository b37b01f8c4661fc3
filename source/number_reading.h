#pragma once

#include <cstddef>
#include <string_view>

namespace brambler {

// The one way a text is read as a number: blanks, TAB and LF skipped wherever
// they stand, lower case read as upper case, &H / &O / & based integers
// (unsigned 16-bit, then taken as signed), sign, digits with at most one
// point, an exponent (E or D) or one type mark (% # !). Reading stops at the
// first character that does not fit.
struct NumberReading {
  double value = 0;          // formed in double precision; 0 without digits
  bool overflow = false;     // error 6: a based value past 16 bits, or too large
  std::size_t consumed = 0;  // characters taken, skipped blanks included
};

NumberReading ReadNumber(std::string_view text);

}  // namespace brambler
