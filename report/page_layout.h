#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/clock.h"
#include "report/print_layer.h"
#include "report/print_target.h"

namespace brambler {

// Characters per listing chunk.
inline constexpr int kListingWidth = 80;
// Listed lines on a page before the next one starts.
inline constexpr int kListingPageLimit = 60;
// The column of a heading's page number.
inline constexpr int kPageColumn = 68;
// The heading and its two blank lines.
inline constexpr int kLinesAfterHeading = 3;
// A listed line that ends so ends its page.
inline constexpr std::string_view kPageEjectMark = "'PG";

// The pages of one input file on the output: the heading every page carries,
// the page counters, and the source listing.
class PageLayout {
 public:
  // lists: the file's report begins with its listing, so even the first page
  // starts with a form feed.
  PageLayout(PrintTarget& output, bool lists);
  // What the listing laid out in the target's room goes back to it.
  ~PageLayout();
  PageLayout(const PageLayout&) = delete;
  PageLayout& operator=(const PageLayout&) = delete;

  // Takes the date and time once per file, so every page of the file shows the same.
  void BuildPageHeading(std::string_view name, const ClockReading& now);
  void StartPage();
  // StartPage in a section; where the heading went into the target's room,
  // gives the rest of that room, which the caller lays its lines in and
  // hands back (EndLinesInRoom) before anything else is written; else empty.
  std::span<char> StartSectionPage();
  void ListSourceLine(std::string_view source_line);
  // holds_line_feed: whether source_line holds a LF, as its reader tells.
  void ListSourceLine(std::string_view source_line, bool holds_line_feed);

  // Written to only after StartSection, which hands back the listing's room.
  PrintTarget& Output() const { return output_; }
  const std::string& PageHeading() const { return page_heading_; }
  // A section of its own, as the cross reference after the listing: its pages
  // are numbered from 1 again, and the page before its first one counts as
  // full, so that the section's first page test starts a page.
  void StartSection();

  std::int32_t PageNumber() const { return page_number_; }
  int PageLineCount() const { return page_line_count_; }
  void CountLine() { ++page_line_count_; }

 private:
  void ListPieces(std::string_view source_line, bool holds_line_feed);
  void ListText(std::string_view text);
  void ListTextOtherwise(std::string_view text);
  void GiveBackRoom();
  template <bool kKeepsRoom>
  std::span<char> LayPage();

  PrintTarget& output_;
  bool lists_;
  std::string page_heading_;
  // A form feed, the heading through "PAGE" and room for a page's number;
  // heading_size_ is 0 where the heading is not written at once.
  std::string page_line_;
  std::size_t heading_size_ = 0;
  std::int32_t page_number_ = 0;
  int page_line_count_ = 0;
  // The target's room for listed lines, kept from line to line while
  // nothing else is written; asks_room_ is false once the target tells it
  // has none at all.
  char* room_at_ = nullptr;
  char* room_end_ = nullptr;
  bool asks_room_ = true;
  // After StartSection, whose pages are written on by others.
  bool in_section_ = false;
};

}  // namespace brambler
