#pragma once

namespace brambler {

// The port status codes of a printer: 0 ready, 27 out of paper, 25 device
// fault, 24 time-out (not ready).
constexpr int kPrinterReady = 0;
constexpr int kPrinterTimeout = 24;
constexpr int kPrinterFault = 25;
constexpr int kPrinterOutOfPaper = 27;

// From the status lines of a parallel port as the lp driver reports them.
int PrinterStatusFromLines(int lines);

// From the errno of a failed open or write on any other path.
int PrinterStatusFromErrno(int error);

}  // namespace brambler
