#pragma once

#include "platform/run_error.h"

namespace brambler {

// The port status of a printer: 0 ready, else the error code of the system
// (out of paper, device fault, time-out).
constexpr int kPrinterReady = 0;

// From the status lines of a parallel port as the lp driver reports them.
int PrinterStatusFromLines(int lines);

// From the errno of a failed open or write on any other path.
int PrinterStatusFromErrno(int error);

}  // namespace brambler
