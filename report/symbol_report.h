#pragma once

#include "platform/stop_signals.h"
#include "report/page_layout.h"
#include "store/symbol_tables.h"

namespace brambler {

// The cross-reference table of one input file, on pages of its own, then the
// rule and the totals line. The store is only read. A stop signal ends the
// report between two symbols (StopRequest).
void PrintSymbolReport(const SymbolTables& store, float line_total, float byte_total,
                       PageLayout& page, const StopSignals* stops = nullptr);

}  // namespace brambler
