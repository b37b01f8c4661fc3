#pragma once

#include <cups/cups.h>

#include <string_view>

namespace brambler {

// The port status (0 or the system's error code) that a state of the print
// spooler means for a printer port.

// A queue as the spooler describes it: whether it takes jobs, its state
// ("3" idle, "4" printing, "5" stopped) and the reasons for that state.
int PrinterStatusFromQueue(std::string_view accepting, std::string_view state,
                           std::string_view reasons);

// The status of a request that failed.
int PrinterStatusFromRequest(ipp_status_t status);

// The status of a document write or start that failed.
int PrinterStatusFromTransfer(http_status_t status);

}  // namespace brambler
