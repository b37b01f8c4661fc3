#include "report/symbol_report.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "report/print_layer.h"
#include "report/reference_lines.h"

namespace brambler {
namespace {

constexpr int kReportPageLimit = 56;
constexpr int kLineCountAtStart = 60;
constexpr int kHeadingRefColumn = 20;
constexpr int kRuleLength = 79;

void StartReportPageIfFull(PageLayout& page) {
  if (page.PageLineCount() > kReportPageLimit) StartReportPage(page);
}

// Each output line of references goes to the target as one text.
void PrintReferences(std::size_t ref_count, ReferenceLines& lines, PageLayout& page) {
  PrintTarget& output = page.Output();
  const bool tab_is_blanks = kRefColumn <= output.LineWidth();
  for (std::size_t printed = 0; printed < ref_count;) {
    const std::size_t on_line = std::min(ref_count - printed, kRefsPerLine);
    std::string_view text = lines.Next();
    // A line after the first brings the blanks to the column; the tab is
    // used where they would not land there.
    if (printed == 0 || !tab_is_blanks || output.CurrentColumn() != 1) {
      if (printed > 0) text.remove_prefix(ReferenceLines::kIndent);
      PrintTab(output, kRefColumn);
    }
    output.WriteChars(text);
    NewLine(output);
    page.CountLine();
    printed += on_line;
    if (on_line == kRefsPerLine) StartReportPageIfFull(page);
  }
}

void PrintTotals(const SymbolTables& store, float line_total, float byte_total,
                 PrintTarget& output) {
  PrintText(output, std::string(kRuleLength, '='), Separator::EndOfStatement);
  PrintText(output, "LINES: ", Separator::Semicolon);
  PrintNumber(output, line_total, Separator::Semicolon);
  PrintText(output, "    BYTES: ", Separator::Semicolon);
  PrintNumber(output, byte_total, Separator::Semicolon);
  PrintText(output, "     SYMBOLS: ", Separator::Semicolon);
  PrintCount(output, store.SymbolCount(), Separator::Semicolon);
  PrintText(output, "    REFERENCES: ", Separator::Semicolon);
  PrintCount(output, store.ReferenceCount(), Separator::EndOfStatement);
}

}  // namespace

void StartReportPage(PageLayout& page) {
  page.StartPage();
  PrintText(page.Output(), "SYMBOL", Separator::Semicolon);
  PrintTab(page.Output(), kHeadingRefColumn);
  PrintText(page.Output(), "REFERENCE LINE", Separator::EndOfStatement);
  page.CountLine();
}

void PrintSymbolReport(const SymbolTables& store, float line_total, float byte_total,
                       PageLayout& page) {
  page.SetPageNumber(0);
  page.SetPageLineCount(kLineCountAtStart);
  const SymbolTables::Listing listing = store.ListSymbols();
  ReferenceLines lines(listing.symbols);
  for (const SymbolTables::Symbol& symbol : listing.symbols) {
    StartReportPageIfFull(page);
    PrintText(page.Output(), symbol.text, Separator::Semicolon);
    PrintReferences(symbol.ref_lines.size(), lines, page);
  }
  PrintTotals(store, line_total, byte_total, page.Output());
}

}  // namespace brambler
