#pragma once

#include "report/page_layout.h"
#include "store/symbol_tables.h"

namespace brambler {

// The cross-reference table of one input file, on pages of its own, then the
// rule and the totals line. The store is only read.
void PrintSymbolReport(const SymbolTables& store, float line_total, float byte_total,
                       PageLayout& page);

// A page heading followed by the column heading.
void StartReportPage(PageLayout& page);

}  // namespace brambler
