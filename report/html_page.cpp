/*
 * Builds the page in pieces: Begin writes the head and, for more than one file, the navigation;
 * AddFile renders one reading through a Section; End closes the page after standing in for files
 * that never came. The calls must come in that order, with readings in the order of the names,
 * because files_added_ alone picks the id prefix that the navigation already links to. A Section
 * fixes the ids of its lines before it writes anything, so problems, listing and table can link to
 * lines that come later in the page.
 */
#include "report/html_page.h"

#include <cmath>
#include <unordered_map>

#include "platform/cp437.h"
#include "report/format_number.h"
#include "report/page_layout.h"
#include "report/text_forms.h"

namespace brambler {
namespace {

// This is a least width for padding only: a longer key keeps its whole text.
constexpr std::size_t kNumberKeyWidth = 5;

// The Content-Security-Policy that Begin writes allows inline style and nothing else, so a font,
// image or script added to the page would not load. On paper each page-heading starts a new sheet
// except the first of a listing, whose title has already done so. The minimum height of a row
// keeps an empty row visible.
constexpr char kStyle[] = R"(
:root{color-scheme:light}
body{font-family:system-ui,sans-serif;margin:0 auto;max-width:62rem;padding:0 1rem 2rem;color:#111;background:#fff;line-height:1.35}
h1,h1.mono{font-size:1.4rem;margin:1.2rem 0 .4rem;overflow-wrap:anywhere}
h2{font-size:1.1rem;margin:1rem 0 .3rem}
nav.files a{margin-right:1rem}
.mono,.listing,.xref,.totals{font-family:ui-monospace,"DejaVu Sans Mono","Liberation Mono",monospace;font-size:.9rem}
.problems{border-left:.3rem solid #b00020;background:#fff3f3;padding:.3rem .8rem;margin:.5rem 0}
.problems ul{margin:.2rem 0;padding-left:1.2rem}
.no-problems{color:#185c18}
.listing{border:1px solid #ccc;padding:.4rem .6rem;overflow-x:auto}
.line,.row{display:block;white-space:pre}
.row{min-height:1.2em}
.line:target,.xref tr:target{background:#ffe98a}
.page-heading{display:block;white-space:pre;color:#666;font-size:.8rem;border-top:1px dashed #aaa;margin:.4rem 0 .2rem;padding-top:.2rem}
.listing .page-heading:first-child{border-top:none;margin-top:0}
a{color:#0645ad;text-decoration:none}
a:hover,a:focus{text-decoration:underline}
.missing{color:#b00020;font-weight:bold;text-decoration:underline wavy #b00020}
table.xref{border-collapse:collapse;margin-top:.3rem}
.xref th,.xref td{text-align:left;vertical-align:top;padding:.05rem 1rem .05rem 0;white-space:pre}
.xref tr>:first-child{min-width:15ch}
.xref thead th{font-weight:bold}
.xref td.refs{white-space:normal}
.xref td.refs a{display:inline-block;min-width:5ch;text-align:right;margin-right:1ch}
.xref .print-only{display:none}
.totals{white-space:pre;border-top:2px solid #333;padding-top:.2rem;margin-top:.3rem;overflow-x:auto}
@media (max-width:44rem){
body{padding:0 .4rem 1rem}
.line,.row,.page-heading,.totals{white-space:pre-wrap;overflow-wrap:anywhere}
.listing{padding:.3rem}
.mono,.listing,.xref,.totals{font-size:.8rem}
}
@media print{
body{max-width:none;padding:0;font-size:9pt}
nav.files{display:none}
a,.missing{color:inherit}
.missing{text-decoration:underline}
.listing{border:none;padding:0;overflow:visible}
.listing,.xref,.totals{font-size:8.5pt;line-height:1.12}
.line,.row{white-space:pre-wrap}
.page-heading,.listing .page-heading:first-child{break-before:page;color:#000;border:none;font-size:8.5pt;margin:0 0 2.24em}
.listing .page-heading:first-child{break-before:auto}
section.file+section.file{break-before:page}
h2.listing-title,h2.xref-title{break-before:page}
.xref thead{display:table-header-group}
.xref .print-only{display:table-row}
.xref .print-only th{font-weight:normal;padding-bottom:2.3em}
.line:target,.xref tr:target{background:none}
}
)";

// Bytes become glyphs first, so byte 80 hex turns into a letter and a control byte into a symbol,
// and the result is then escaped for markup. Row text, table keys and page headings take this
// path.
std::string ProgramHtml(std::string_view bytes) {
  std::string glyphs;
  AppendGlyphsAsUtf8(glyphs, bytes);
  std::string html;
  AppendHtmlText(html, glyphs);
  return html;
}

// File names and problem messages take this path instead of the glyph one. Both end in
// AppendHtmlText, so either result can be joined to markup as it is.
std::string HostHtml(std::string_view bytes) {
  std::string text;
  AppendHostText(text, bytes);
  std::string html;
  AppendHtmlText(html, text);
  return html;
}

// The number text of a count, as the totals line prints it.
std::string CountText(std::int64_t count) {
  // The range test must come before the cast, or 40000 would wrap to a negative count. Larger
  // counts are spelled out in full, so 12345678 does not turn into the exponent form that the
  // float overload gives.
  if (count >= -32768 && count <= 32767)
    return FormatNumber(static_cast<std::int16_t>(count)) + " ";
  return (count < 0 ? "-" : " ") + std::to_string(count < 0 ? -count : count) + " ";
}

// Each number followed by its blank, as printed.
std::string TotalsText(const ProgramReading& reading) {
  // FormatNumber leaves off the blank behind a number, so it is added here, while CountText brings
  // its own.
  return "LINES: " + FormatNumber(reading.line_total) + " " +
         "    BYTES: " + FormatNumber(reading.byte_total) + " " +
         "     SYMBOLS: " + CountText(reading.symbol_count) +
         "    REFERENCES: " + CountText(reading.reference_count);
}

// The heading line of a listing page, PAGE at its column as far as it fits.
std::string PageHeadingText(const std::string& heading, int page) {
  std::string text = heading;
  // Columns count from one, so this many characters stand before PAGE.
  constexpr std::size_t kBeforePage = kPageColumn - 1;
  if (text.size() < kBeforePage) {
    text.resize(kBeforePage, ' ');
  } else {
    // A heading this long is not cut; one blank parts it from PAGE, which then stands further
    // right.
    text += ' ';
  }
  return text + "PAGE " + std::to_string(page);
}

// One file's section, its element ids unique in the page.
class Section {
 public:
  // The reading and the sink are held by reference and must outlive the section.
  Section(const ProgramReading& reading, std::string id_prefix, DocumentSink& sink)
      : reading_(reading), map_(reading.map), prefix_(std::move(id_prefix)), sink_(sink) {
    NameLines();
  }

  // The last Write sends whatever is left, however short. out_ is not cleared after it, so a
  // Section is good for one call.
  void Write() {
    out_ += "<section class=\"file\" id=\"" + prefix_ + "file\">\n<h1 class=\"mono\">" +
            HostHtml(reading_.name) + "</h1>\n";
    WriteProblems();
    WriteListing();
    WriteTable();
    out_ += "</section>\n";
    sink_.Write(out_);
  }

 private:
  // The line that BASIC keeps of those with one number carries the number's
  // id; every other line the id of its place in the file.
  void NameLines() {
    const auto& lines = map_.Lines();
    line_ids_.resize(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
      // Each line starts with the id of its place. The letters R and L keep places and numbers
      // apart, so the third line and a line numbered 3 cannot clash.
      line_ids_[i] = prefix_ + "R" + std::to_string(i + 1);
      const ProgramMap::Line& line = lines[i];
      if (line.field != ProgramMap::Field::kNumbered || line.after_cut) continue;
      // The range is checked before the cast below, so the conversion to long is defined. A number
      // such as 20.5 fails the floor test, as a NaN would, and the line keeps the id of its place.
      if (line.number < 0 || line.number > 65535 || std::floor(line.number) != line.number)
        continue;
      const std::string number = std::to_string(static_cast<long>(line.number));
      const auto [known, added] = numbered_.try_emplace(number, i);
      if (!added) {
        line_ids_[known->second] = prefix_ + "R" + std::to_string(known->second + 1);
        known->second = i;
      }
      line_ids_[i] = prefix_ + "L" + number;
    }
  }

  // Table rows and the links to them both get their id here, so the two cannot drift apart. Entry
  // 0 is S1.
  std::string EntryId(std::int64_t entry) const {
    return prefix_ + "S" + std::to_string(entry + 1);
  }

  // Called after each problem, program line and table row, so out_ outgrows a piece by little more
  // than one of these.
  void Flush() { WritePiece(sink_, out_); }

  void WriteProblems() {
    const auto& problems = reading_.problems;
    if (problems.empty()) {
      out_ += "<p class=\"no-problems\">No problems found.</p>\n";
      return;
    }
    out_ += "<div class=\"problems\"><h2>Problems</h2>\n<ul class=\"mono\">\n";
    for (const Problem& problem : problems) {
      // problem.line is an index into the map's lines and picks the link; problem.place is only
      // what the reader sees.
      out_ += "<li><a href=\"#" + line_ids_[problem.line] + "\">" +
              std::to_string(problem.place.line) + ":" + std::to_string(problem.place.column) +
              "</a>: " + HostHtml(problem.message) + "</li>\n";
      Flush();
    }
    out_ += "</ul></div>\n";
  }

  void WriteListing() {
    out_ += "<h2 class=\"listing-title\">Listing</h2>\n<div class=\"listing\">\n";
    const auto& lines = map_.Lines();
    const auto& tokens = map_.Tokens();
    int page = 0;
    int count = 0;
    // The heading uses up part of the page, so the count starts at kLinesAfterHeading and not at
    // zero.
    const auto start_page = [&] {
      out_ += "<span class=\"page-heading\">" +
              ProgramHtml(PageHeadingText(reading_.page_heading, ++page)) + "</span>\n";
      count = kLinesAfterHeading;
    };
    start_page();
    std::size_t next_token = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const std::string_view text = map_.LineText(lines[i]);
      // Tested only between program lines, so a line of many rows is never split by a heading and
      // may run past the limit. A line that ends with the eject mark itself stands on the new
      // page, even when the page before it is still empty.
      if (count > kListingPageLimit || text.ends_with(kPageEjectMark)) start_page();
      // The tokens of this line are those from first_token up to next_token. The single walk
      // through the tokens relies on their being ordered by line.
      const std::size_t first_token = next_token;
      while (next_token < tokens.size() && tokens[next_token].line == i) ++next_token;
      out_ += "<div class=\"line\" id=\"" + line_ids_[i] + "\">";
      for (const ListingRow& row : ListingRows(text)) {
        out_ += "<span class=\"row\">";
        WriteRow(text, row, first_token, next_token);
        out_ += "</span>";
        ++count;
      }
      out_ += "</div>\n";
      Flush();
    }
    out_ += "</div>\n";
  }

  // The bytes of a row, each token's part of it as its link.
  void WriteRow(std::string_view text, const ListingRow& row, std::size_t first_token,
                std::size_t end_token) {
    // at is the first byte of the row not yet written. It only moves forward, so each byte of the
    // row comes out once, inside a link or between links.
    std::uint32_t at = row.begin;
    const auto& tokens = map_.Tokens();
    for (std::size_t t = first_token; t < end_token; ++t) {
      const ProgramMap::Token& token = tokens[t];
      // The token is cut to the row. In rows of ten bytes, a token at 8 of length 4 is linked as
      // bytes 8 to 10 in one row and 10 to 12 in the next.
      const std::uint32_t begin = std::max(token.at, row.begin);
      const std::uint32_t end = std::min(token.at + token.length, row.end);
      // Skips tokens that lie in another row, and one that starts inside text already written.
      if (begin >= end || begin < at) continue;
      out_ += ProgramHtml(text.substr(at, begin - at));
      const std::string inner = ProgramHtml(text.substr(begin, end - begin));
      WriteToken(token, inner);
      at = end;
    }
    out_ += ProgramHtml(text.substr(at, row.end - at));
  }

  void WriteToken(const ProgramMap::Token& token, const std::string& inner) {
    // A line reference with an empty target, such as the 0 of ON ERROR GOTO, names no line and
    // falls through to the symbol link below.
    if (token.kind == ProgramMap::TokenKind::kLineReference && !token.target.empty()) {
      // The match is by text, so a target must be spelled as NameLines spells it, in plain decimal
      // digits.
      const auto target = numbered_.find(token.target);
      if (target == numbered_.end()) {
        out_ +=
            "<span class=\"missing\" title=\"no line " + token.target + "\">" + inner + "</span>";
      } else {
        out_ += "<a class=\"ref\" href=\"#" + line_ids_[target->second] + "\">" + inner + "</a>";
      }
      return;
    }
    // A negative entry means that the symbol has no row in the table, so its text stays unlinked.
    const std::int64_t entry = reading_.entry_of_symbol[token.symbol];
    if (entry < 0) {
      out_ += inner;
      return;
    }
    out_ += "<a class=\"sym\" href=\"#" + EntryId(entry) + "\">" + inner + "</a>";
  }

  void WriteTable() {
    out_ +=
        "<h2 class=\"xref-title\">Cross reference</h2>\n<table class=\"xref\">\n<thead><tr "
        "class=\"print-only\"><th "
        "colspan=\"2\">" +
        ProgramHtml(reading_.page_heading) +
        "</th></tr>\n<tr><th>SYMBOL</th><th>REFERENCE LINE</th></tr></thead>\n<tbody>\n";
    const auto& entries = reading_.entries;
    for (std::size_t e = 0; e < entries.size(); ++e) {
      const TableEntry& entry = entries[e];
      // Numbers stand right-justified in five, as the report prints them.
      std::string shown_text = entry.text;
      // Only names stay at the left: the key 20 gets three blanks before it.
      if (entry.kind != TableEntry::Kind::kName && shown_text.size() < kNumberKeyWidth) {
        shown_text.insert(0, kNumberKeyWidth - shown_text.size(), ' ');
      }
      out_ += "<tr id=\"" + EntryId(static_cast<std::int64_t>(e)) + "\"><th>" +
              ProgramHtml(shown_text) + "</th><td class=\"refs\">";
      for (std::size_t r = 0; r < entry.refs.size(); ++r) {
        const std::string shown = std::to_string(entry.refs[r]);
        // ref_lines runs beside refs and may be shorter; a reference beyond its end is shown
        // without a link. Linking by line index leads to the right one of two lines with the same
        // number.
        if (r < entry.ref_lines.size()) {
          out_ += "<a href=\"#" + line_ids_[entry.ref_lines[r]] + "\">" + shown + "</a> ";
        } else {
          out_ += "<span>" + shown + "</span> ";
        }
      }
      out_ += "</td></tr>\n";
      Flush();
    }
    out_ += "</tbody>\n</table>\n<div class=\"totals\">" + ProgramHtml(TotalsText(reading_)) +
            "</div>\n";
  }

  const ProgramReading& reading_;
  const ProgramMap& map_;
  std::string prefix_;
  DocumentSink& sink_;
  std::string out_;
  // Indexed like the map's lines; filled by the constructor and not changed afterwards.
  std::vector<std::string> line_ids_;
  // Each whole line number the file has, with the line that holds it last.
  std::unordered_map<std::string, std::size_t> numbered_;
};

}  // namespace

// A line holding A, feed, B, two feeds and C gives the rows A, B, an empty one and C. The feeds
// belong to no row.
std::vector<ListingRow> ListingRows(std::string_view line) {
  std::vector<ListingRow> rows;
  std::uint32_t start = 0;
  for (std::size_t feed = line.find('\n'); feed != std::string_view::npos;
       feed = line.find('\n', start)) {
    // Text before a feed is one row whatever its length; only what follows the last feed is cut to
    // the width.
    rows.push_back({start, static_cast<std::uint32_t>(feed)});
    start = static_cast<std::uint32_t>(feed + 1);
  }
  // The body runs at least once, so an empty line, or one that ends in a feed, still gets an empty
  // last row. A line of exactly kListingWidth bytes gives one row and no empty one after it.
  do {
    const auto end =
        static_cast<std::uint32_t>(std::min<std::size_t>(line.size(), start + kListingWidth));
    rows.push_back({std::min(start, end), end});
    start += kListingWidth;
  } while (start < line.size());
  return rows;
}

// With one file the ids stay short, such as L100; with more, the second file's is F2-L100. The
// count of names decides, not the readings seen so far, so the prefix is the same in Begin,
// AddFile and End.
std::string HtmlPage::IdPrefix(std::size_t file) const {
  return names_.size() > 1 ? "F" + std::to_string(file + 1) + "-" : "";
}

void HtmlPage::Begin() {
  std::string title;
  for (const std::string& name : names_) title += (title.empty() ? "" : ", ") + name;
  std::string out =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
      "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; style-src "
      "'unsafe-inline'\">\n<title>";
  out += HostHtml(title);
  out += "</title>\n<style>";
  out += kStyle;
  out += "</style>\n</head>\n<body>\n";
  if (names_.size() > 1) {
    out += "<nav class=\"files mono\">";
    for (std::size_t i = 0; i < names_.size(); ++i) {
      out += "<a href=\"#" + IdPrefix(i) + "file\">" + HostHtml(names_[i]) + "</a>\n";
    }
    out += "</nav>\n";
  }
  sink_.Write(out);
}

// Call it at most once for each name: with a single name a second reading would repeat the ids of
// the first.
void HtmlPage::AddFile(const ProgramReading& reading) {
  Section(reading, IdPrefix(files_added_++), sink_).Write();
}

// A run that failed before its last files still links to a section of each.
void HtmlPage::End() {
  std::string out;
  // Goes on from where AddFile stopped: with three names and one reading it writes F2-file and
  // F3-file, which the navigation already points to.
  for (; files_added_ < names_.size(); ++files_added_) {
    out += "<section class=\"file\" id=\"" + IdPrefix(files_added_) +
           "file\">\n<h1 class=\"mono\">" + HostHtml(names_[files_added_]) +
           "</h1>\n<p>Not reported.</p>\n</section>\n";
  }
  sink_.Write(out + "</body>\n</html>\n");
}

}  // namespace brambler
