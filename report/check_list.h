#pragma once

#include "report/document_sink.h"
#include "report/program_reading.h"

namespace brambler {

// The problems of a file, one line each, as compilers report theirs and
// editors read them: FILE:LINE:COLUMN: message.
void WriteCheckList(const ProgramReading& reading, DocumentSink& sink);

}  // namespace brambler
