#include "report/symbol_report.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "report/digit_pairs.h"
#include "report/print_layer.h"

namespace brambler {
namespace {

constexpr int kReportPageLimit = 56;
constexpr std::size_t kRefsPerLine = 7;
constexpr int kRefColumn = 16;
constexpr int kHeadingRefColumn = 20;
constexpr int kRuleLength = 79;
constexpr std::size_t kPictureLength = 9;
constexpr std::size_t kIndent = kRefColumn - 1;
static_assert(std::endian::native == std::endian::little, "the first byte is the lowest");

// The picture "    #####": four blanks and the line number right-aligned in
// five positions, stored at once; up to three bytes after it are overwritten.
char* PutRefLine(char* picture, std::int16_t ref_line) {
  const unsigned value = ref_line < 0 ? ref_line + 65536 : ref_line;
  const unsigned ten_thousands = value / 10000;
  const unsigned rest = value - ten_thousands * 10000;
  const unsigned hundreds = rest / 100;
  std::uint16_t high;
  std::uint16_t low;
  std::memcpy(&high, &kDigitPairs[2 * hundreds], 2);
  std::memcpy(&low, &kDigitPairs[2 * (rest - hundreds * 100)], 2);
  std::uint64_t digits =
      ('0' + ten_thousands) | std::uint64_t{high} << 8 | std::uint64_t{low} << 24;
  // The leading zeros are the lowest bytes: they become blanks, all but the
  // last digit. A byte of digits ^ "00000" is zero where a digit is 0.
  const int zeros = std::countr_zero((digits ^ 0x3030303030ull) | std::uint64_t{1} << 32) / 8;
  const std::uint64_t leading = (std::uint64_t{1} << (8 * zeros)) - 1;
  digits = (digits & ~leading) | (0x2020202020ull & leading);
  const std::uint32_t blanks = 0x20202020u;
  std::memcpy(picture, &blanks, sizeof blanks);
  std::memcpy(picture + sizeof blanks, &digits, sizeof digits);
  return picture + kPictureLength;
}

void StartReportPageIfFull(PageLayout& page) {
  if (page.PageLineCount() > kReportPageLimit) StartReportPage(page);
}

// Each output line of a symbol goes to the target as one text: the symbol
// and the blanks up to the reference column where they fit before it, as
// PrintText and PrintTab would write them, then the references.
void PrintSymbol(std::string_view symbol_text, SymbolTables::RefLines ref_lines, PageLayout& page) {
  PrintTarget& output = page.Output();
  const bool tab_is_blanks = kRefColumn <= output.LineWidth();
  bool symbol_first = !ref_lines.empty() && tab_is_blanks && symbol_text.size() <= kIndent &&
                      output.CurrentColumn() == 1;
  if (!symbol_first) PrintText(output, symbol_text, Separator::Semicolon);
  while (!ref_lines.empty()) {
    const std::size_t on_line = std::min(ref_lines.size(), kRefsPerLine);
    // Room for the bytes the last picture may overwrite.
    char text[kIndent + kRefsPerLine * kPictureLength + sizeof(std::uint64_t)];
    char* end = text;
    if (symbol_first || (tab_is_blanks && output.CurrentColumn() == 1)) {
      std::memset(text, ' ', kIndent);
      if (symbol_first) symbol_text.copy(text, kIndent);
      symbol_first = false;
      end += kIndent;
    } else {
      PrintTab(output, kRefColumn);
    }
    for (std::int16_t ref_line : ref_lines.first(on_line)) end = PutRefLine(end, ref_line);
    ref_lines = ref_lines.subspan(on_line);
    output.WriteLine(std::string_view(text, static_cast<std::size_t>(end - text)));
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
                       PageLayout& page, const StopSignals* stops) {
  page.StartSection();
  store.VisitSymbols([&](std::string_view symbol_text, SymbolTables::RefLines ref_lines) {
    if (stops != nullptr) stops->ThrowIfCaught();
    StartReportPageIfFull(page);
    PrintSymbol(symbol_text, ref_lines, page);
  });
  PrintTotals(store, line_total, byte_total, page.Output());
}

}  // namespace brambler
