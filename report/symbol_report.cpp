#include "report/symbol_report.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "report/digit_pairs.h"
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
char* PutRefLine(char* picture, std::int16_t ref_line) {
  const unsigned value = ref_line < 0 ? ref_line + 65536 : ref_line;
  std::memset(picture, ' ', kPictureLength);
  PutDigitsBefore(picture + kPictureLength, value);
  return picture + kPictureLength;
}

void StartReportPageIfFull(PageLayout& page) {
  if (page.PageLineCount() > kReportPageLimit) StartReportPage(page);
}

// Each output line of references goes to the target as one text, with the
// blanks up to the reference column where a line starts.
void PrintReferences(SymbolTables::RefLines ref_lines, PageLayout& page) {
  PrintTarget& output = page.Output();
  const bool tab_is_blanks = kRefColumn <= output.LineWidth();
  while (!ref_lines.empty()) {
    const std::size_t on_line = std::min<std::size_t>(ref_lines.size(), kRefsPerLine);
    char text[kRefColumn - 1 + kRefsPerLine * kPictureLength];
    char* end = text;
    if (tab_is_blanks && output.CurrentColumn() == 1) {
      std::memset(text, ' ', kRefColumn - 1);
      end += kRefColumn - 1;
    } else {
      PrintTab(output, kRefColumn);
    }
    for (std::int16_t ref_line : ref_lines.first(on_line)) end = PutRefLine(end, ref_line);
    ref_lines = ref_lines.subspan(on_line);
    output.WriteChars(std::string_view(text, static_cast<std::size_t>(end - text)));
    NewLine(output);
    page.CountLine();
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
  store.VisitSymbols([&](std::string_view symbol_text, SymbolTables::RefLines ref_lines) {
    StartReportPageIfFull(page);
    PrintText(page.Output(), symbol_text, Separator::Semicolon);
    PrintReferences(ref_lines, page);
  });
  PrintTotals(store, line_total, byte_total, page.Output());
}

}  // namespace brambler
