#include "report/page_layout.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <span>

#include "platform/control_bytes.h"
#include "platform/short_copy.h"
#include "report/digit_pairs.h"

namespace brambler {
namespace {

// A page number's blanks and digits after "PAGE", at the most.
constexpr std::size_t kPageNumberRoom = 16;
// A heading line with its number, and the byte before it, copied whole by
// fixed pieces where the target's room holds them (no call and no loop that
// turns by the line's length): the line's own end is written over them.
constexpr std::size_t kLinePiece = 16;
constexpr std::size_t kLineCopy = 6 * kLinePiece;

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

constexpr std::size_t kLineEnd = 2;
constexpr char kLineEndBytes[kLineEnd] = {kCarriageReturn, kLineFeed};

// Lines of kPiece to kShortLine bytes by pieces of kPiece, the last ones
// drawn back over the one before: the same steps for every length, where a
// listing's lengths change from line to line.
constexpr std::size_t kPiece = 16;
constexpr std::size_t kShortLine = 5 * kPiece;

[[gnu::always_inline]] inline void PutListedLine(char* to, std::string_view text) {
  std::memcpy(to + text.size(), kLineEndBytes, kLineEnd);
  if (text.size() >= kPiece && text.size() <= kShortLine) {
    for (std::size_t piece = 0; piece < kShortLine; piece += kPiece) {
      const std::size_t at = std::min(piece, text.size() - kPiece);
      std::memcpy(to + at, text.data() + at, kPiece);
    }
    return;
  }
  CopyShort(to, text.data(), text.size());
}

}  // namespace

PageLayout::PageLayout(PrintTarget& output, bool lists) : output_(output), lists_(lists) {}

PageLayout::~PageLayout() { GiveBackRoom(); }

void PageLayout::BuildPageHeading(std::string_view name, const ClockReading& now) {
  const ClockReading time = RoundedTime(now);
  char stamp[64];
  const int length =
      std::snprintf(stamp, sizeof stamp, "'       %02d-%02d-%04d     %02d:%02d:%02d", now.month,
                    now.day, now.year, time.hour, time.minute, time.second);
  page_heading_.assign("'");
  page_heading_.append(name);
  page_heading_.append(stamp, std::min<std::size_t>(length, sizeof stamp - 1));
  // The heading through "PAGE" as PrintText and PrintTab write it on a line
  // without limit, where each of its bytes moves one column on.
  // It is kept behind a form feed, and each page's number is put after it.
  page_line_.clear();
  heading_size_ = 0;
  const bool printing = std::all_of(page_heading_.begin(), page_heading_.end(),
                                    [](char c) { return static_cast<unsigned char>(c) >= 32; });
  if (printing && page_heading_.size() < kPageColumn) {
    page_line_.assign(AsText(kFormFeed));
    page_line_.append(page_heading_);
    page_line_.append(kPageColumn - 1 - page_heading_.size(), ' ');
    page_line_.append("PAGE");
    heading_size_ = page_line_.size();
    // The line past the form feed, with the longest number, lies within the pieces.
    static_assert(1 + (kPageColumn - 1) + 4 + kPageNumberRoom <= 1 + kLineCopy);
    page_line_.resize(1 + kLineCopy);
  }
}

// Laid out whole in each, so that the listing's page start is the one it was.
template <bool kKeepsRoom>
[[gnu::always_inline]] inline std::span<char> PageLayout::LayPage() {
  GiveBackRoom();
  const bool form_feed = page_number_ > 0 || lists_;
  ++page_number_;
  // On a line without limit that has just begun, the heading line goes out at once.
  if (heading_size_ > 0 && output_.LineWidth() == PrintTarget::kNoLimit &&
      output_.CurrentColumn() == 1) {
    // The number at the end of the first half, copied by its half's length
    // whatever its own, into the room kept for the longest after the heading.
    char number[2 * kPageNumberRoom] = {};
    char* const end = number + kPageNumberRoom;
    end[-1] = ' ';
    char* begin = PutDigitsBefore(end - 1, static_cast<unsigned long>(page_number_));
    *--begin = ' ';
    const auto length = static_cast<std::size_t>(end - begin);
    std::memcpy(page_line_.data() + heading_size_, begin, kPageNumberRoom);
    const std::size_t skip = form_feed ? 0 : 1;
    const std::string_view line(page_line_.data() + skip, heading_size_ + length - skip);
    page_line_count_ = kLinesAfterHeading;
    // With its two empty lines, laid out at once where the target has room.
    const std::span<char> room = output_.LinesRoom();
    if (room.size() >= line.size() + kLinesAfterHeading * kLineEnd) {
      if (room.size() >= kLineCopy) {
        for (std::size_t at = 0; at < kLineCopy; at += kLinePiece) {
          std::memcpy(room.data() + at, line.data() + at, kLinePiece);
        }
      } else {
        std::memcpy(room.data(), line.data(), line.size());
      }
      char* const ends = room.data() + line.size();
      for (int at = 0; at < kLinesAfterHeading; ++at) {
        std::memcpy(ends + at * kLineEnd, kLineEndBytes, kLineEnd);
      }
      // The listing's lines go on in the same room; a section's pages are
      // written on by others.
      char* const past = ends + kLinesAfterHeading * kLineEnd;
      if (in_section_) {
        // A rest of no bytes goes back here: the caller tells a kept room by its size.
        if (kKeepsRoom && past != room.data() + room.size())
          return {past, room.data() + room.size()};
        output_.EndLinesInRoom(past);
        return {};
      }
      room_at_ = past;
      room_end_ = room.data() + room.size();
      return {};
    }
    output_.WriteLine(line);
    output_.WriteLine("");
    output_.WriteLine("");
    return {};
  }
  if (form_feed) PrintText(output_, AsText(kFormFeed), Separator::Semicolon);
  PrintText(output_, page_heading_, Separator::Semicolon);
  PrintTab(output_, kPageColumn);
  PrintText(output_, "PAGE", Separator::Semicolon);
  PrintCount(output_, page_number_, Separator::EndOfStatement);
  // Two empty lines, which no fit test can break.
  output_.WriteLine({});
  output_.WriteLine({});
  page_line_count_ = kLinesAfterHeading;
  return {};
}

void PageLayout::StartPage() { LayPage<false>(); }

std::span<char> PageLayout::StartSectionPage() { return LayPage<true>(); }

void PageLayout::StartSection() {
  GiveBackRoom();
  in_section_ = true;
  page_number_ = 0;
  page_line_count_ = kLineCountAtSectionStart;
}

void PageLayout::ListSourceLine(std::string_view source_line) {
  ListSourceLine(source_line, source_line.find('\n') != std::string_view::npos);
}

void PageLayout::ListSourceLine(std::string_view source_line, bool holds_line_feed) {
  // One test per source line: its pieces and chunks all stay on this page.
  if (page_line_count_ > kListingPageLimit || source_line.ends_with(kPageEjectMark)) StartPage();
  if (!holds_line_feed && source_line.size() <= kListingWidth) {
    ListText(source_line);
    return;
  }
  ListPieces(source_line, holds_line_feed);
}

// Out of line, so that the common line's steps are all the caller holds.
[[gnu::noinline]] void PageLayout::ListPieces(std::string_view source_line, bool holds_line_feed) {
  std::size_t start = 0;
  for (std::size_t feed = holds_line_feed ? source_line.find('\n') : std::string_view::npos;
       feed != std::string_view::npos; feed = source_line.find('\n', start)) {
    ListText(source_line.substr(start, feed - start));
    start = feed + 1;
  }
  do {
    ListText(source_line.substr(start, kListingWidth));
    start += kListingWidth;
  } while (start < source_line.size());
}

// Every listed text starts a line, after the heading's line end or its own
// text's before it, where no target's fit test breaks one: it goes out at
// once, laid out in the target's room where it has one, by steps that call
// nothing, so that the listing's loop keeps its registers. Always in place,
// with its copy: the inliner's budget for the run loop once left both out.
[[gnu::always_inline]] inline void PageLayout::ListText(std::string_view text) {
  ++page_line_count_;
  if (static_cast<std::size_t>(room_end_ - room_at_) >= text.size() + kLineEnd) [[likely]] {
    PutListedLine(room_at_, text);
    room_at_ += text.size() + kLineEnd;
    return;
  }
  ListTextOtherwise(text);
}

// The room taken anew; where it is short the line goes by WriteLine, which
// makes room for the next.
[[gnu::noinline]] void PageLayout::ListTextOtherwise(std::string_view text) {
  GiveBackRoom();
  if (asks_room_) {
    const std::span<char> room = output_.LinesRoom();
    asks_room_ = room.data() != nullptr;
    if (room.size() >= text.size() + kLineEnd) {
      room_at_ = room.data();
      room_end_ = room.data() + room.size();
      PutListedLine(room_at_, text);
      room_at_ += text.size() + kLineEnd;
      return;
    }
  }
  output_.WriteLine(text);
}

void PageLayout::GiveBackRoom() {
  if (room_at_ == nullptr) return;
  output_.EndLinesInRoom(room_at_);
  room_at_ = nullptr;
  room_end_ = nullptr;
}

}  // namespace brambler
