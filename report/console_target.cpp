#include "report/console_target.h"

namespace brambler {

namespace {

constexpr std::uint8_t kCarriageReturn = 13;

}  // namespace

// The screen's line end is byte 13 of its byte table: column 1 of the next row.
void ConsoleTarget::EndLine() { screen_.WriteByte(kCarriageReturn); }

}  // namespace brambler
