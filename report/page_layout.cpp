#include "report/page_layout.h"

#include <algorithm>
#include <cstdio>

#include "platform/control_bytes.h"

namespace brambler {
namespace {

// Above the cross reference's page limit: its first symbol opens a page.
constexpr int kLineCountAtSectionStart = 60;

// Rounds to whole seconds; the hour is not carried, so a day ends at 24:00:00.
ClockReading RoundedTime(ClockReading now) {
  if (now.hundredths >= 50) ++now.second;
  if (now.second >= 60) {
    now.second -= 60;
    ++now.minute;
  }
  if (now.minute >= 60) {
    now.minute -= 60;
    ++now.hour;
  }
  return now;
}

}  // namespace

PageLayout::PageLayout(PrintTarget& output, bool lists) : output_(output), lists_(lists) {}

void PageLayout::BuildPageHeading(std::string_view name, const ClockReading& now) {
  const ClockReading time = RoundedTime(now);
  char stamp[64];
  const int length =
      std::snprintf(stamp, sizeof stamp, "'       %02d-%02d-%04d     %02d:%02d:%02d", now.month,
                    now.day, now.year, time.hour, time.minute, time.second);
  page_heading_.assign("'");
  page_heading_.append(name);
  page_heading_.append(stamp, std::min<std::size_t>(length, sizeof stamp - 1));
}

void PageLayout::StartPage() {
  if (page_number_ > 0 || lists_) PrintText(output_, AsText(kFormFeed), Separator::Semicolon);
  ++page_number_;
  PrintText(output_, page_heading_, Separator::Semicolon);
  PrintTab(output_, kPageColumn);
  PrintText(output_, "PAGE", Separator::Semicolon);
  PrintCount(output_, page_number_, Separator::EndOfStatement);
  PrintText(output_, "", Separator::EndOfStatement);
  PrintText(output_, "", Separator::EndOfStatement);
  page_line_count_ = kLinesAfterHeading;
}

void PageLayout::StartSection() {
  page_number_ = 0;
  page_line_count_ = kLineCountAtSectionStart;
}

void PageLayout::ListSourceLine(std::string_view source_line) {
  // One test per source line: its pieces and chunks all stay on this page.
  if (page_line_count_ > kListingPageLimit || source_line.ends_with(kPageEjectMark)) StartPage();
  std::size_t start = 0;
  for (std::size_t feed = source_line.find('\n'); feed != std::string_view::npos;
       feed = source_line.find('\n', start)) {
    ListText(source_line.substr(start, feed - start));
    start = feed + 1;
  }
  do {
    ListText(source_line.substr(start, kListingWidth));
    start += kListingWidth;
  } while (start < source_line.size());
}

void PageLayout::ListText(std::string_view text) {
  PrintText(output_, text, Separator::EndOfStatement);
  ++page_line_count_;
}

}  // namespace brambler
