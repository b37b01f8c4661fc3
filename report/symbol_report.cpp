#include "report/symbol_report.h"

#include <cstdint>
#include <string_view>

#include "report/print_layer.h"

namespace brambler {
namespace {

constexpr int kReportPageLimit = 56;
constexpr int kLineCountAtStart = 60;
constexpr int kRefsPerLine = 7;
constexpr int kRefColumn = 16;
constexpr int kHeadingRefColumn = 20;
constexpr int kRuleLength = 79;
constexpr int kPictureLength = 9;

// The picture "    #####": four blanks and the line number right-aligned in
// five positions, built in place so that no reference allocates.
void PrintRefLine(PrintTarget& output, std::int16_t ref_line) {
  int value = ref_line < 0 ? ref_line + 65536 : ref_line;
  char picture[kPictureLength];
  for (int i = kPictureLength - 1; i >= 0; --i) {
    const bool digit = i == kPictureLength - 1 || value > 0;
    picture[i] = digit ? static_cast<char>('0' + value % 10) : ' ';
    value /= 10;
  }
  output.WriteChars(std::string_view(picture, kPictureLength));
}

void StartReportPageIfFull(PageLayout& page) {
  if (page.PageLineCount() > kReportPageLimit) StartReportPage(page);
}

void PrintReferences(const SymbolTables& store, std::int32_t first_ref, PageLayout& page) {
  PrintTarget& output = page.Output();
  int on_line = 0;
  for (std::int32_t ref = first_ref; ref != SymbolTables::kEndOfList; ref = store.RefNext(ref)) {
    if (on_line == 0) PrintTab(output, kRefColumn);
    PrintRefLine(output, store.RefLine(ref));
    if (++on_line == kRefsPerLine) {
      on_line = 0;
      NewLine(output);
      page.CountLine();
      StartReportPageIfFull(page);
    }
  }
  if (on_line > 0) {
    NewLine(output);
    page.CountLine();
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
  store.VisitSymbols([&](std::string_view symbol_text, std::int32_t first_ref) {
    StartReportPageIfFull(page);
    PrintText(page.Output(), symbol_text, Separator::Semicolon);
    PrintReferences(store, first_ref, page);
  });
  PrintTotals(store, line_total, byte_total, page.Output());
}

}  // namespace brambler
