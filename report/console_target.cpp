#include "report/console_target.h"

#include "platform/control_bytes.h"

namespace brambler {

// The screen's line end is byte 13 of its byte table: column 1 of the next row.
void ConsoleTarget::EndLine() { screen_.WriteByte(kCarriageReturn); }

}  // namespace brambler
