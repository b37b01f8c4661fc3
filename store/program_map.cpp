#include "store/program_map.h"

#include <algorithm>

#include "platform/control_bytes.h"
#include "store/symbol_key.h"

namespace brambler {
namespace {

bool IsLetter(char c) { return c >= 'A' && c <= 'Z'; }

// Whether the text before a token ends with the keyword, blanks apart, and the
// keyword stands on its own rather than ending a name.
bool EndsWithKeyword(std::string_view before, std::string_view keyword) {
  while (!before.empty() && before.back() == ' ') before.remove_suffix(1);
  if (!before.ends_with(keyword)) return false;
  before.remove_suffix(keyword.size());
  return before.empty() || !IsLetter(before.back());
}

// The line a reference names: its digits without leading zeros. A number
// with other characters in it is no line number; "0" after ON ERROR GOTO or
// RESUME turns error trapping off or resumes at the failing statement.
std::string TargetOf(std::string_view token, std::string_view before) {
  if (!std::all_of(token.begin(), token.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return "";
  }
  const std::size_t first = token.find_first_not_of('0');
  if (first != std::string_view::npos) return std::string(token.substr(first));
  if (EndsWithKeyword(before, "RESUME")) return "";
  if (EndsWithKeyword(before, "GOTO")) {
    std::string_view rest = before;
    while (!rest.empty() && rest.back() == ' ') rest.remove_suffix(1);
    rest.remove_suffix(4);
    if (EndsWithKeyword(rest, "ERROR")) return "";
  }
  return "0";
}

// DEF directly before a name beginning with FN, at the start of a statement.
bool DefinesFunction(std::string_view token, std::string_view before) {
  if (!token.starts_with("FN")) return false;
  while (!before.empty() && before.back() == ' ') before.remove_suffix(1);
  if (!before.ends_with("DEF")) return false;
  before.remove_suffix(3);
  return before.empty() || before.back() == ' ' || before.back() == ':';
}

}  // namespace

void ProgramMap::StartLine(std::string_view line) {
  line_ = line;
  Line& added = lines_.emplace_back();
  added.place = next_place_;
  added.after_cut = next_after_cut_;
  added.length = static_cast<std::uint32_t>(line.size());
  if (line.empty()) {
    added.field = Field::kEmptyLine;
  } else if (line.front() < '0' || line.front() > '9') {
    added.field = Field::kNoNumber;
  } else {
    added.field = line.find(' ') == std::string_view::npos ? Field::kNoBlank : Field::kNumbered;
  }
  if (whole_) {
    added.text_at = texts_.size();
    texts_.append(line);
  }
}

void ProgramMap::EndLine(SourceReader::LineEnd end) {
  next_place_ = PlaceInLine(line_.size());
  next_after_cut_ = end == SourceReader::LineEnd::kNone && line_.size() == SourceReader::kLineLimit;
  if (end == SourceReader::LineEnd::kCarriageReturnLineFeed) {
    next_place_ = TextPlace{next_place_.line + 1, 1};
  } else if (end == SourceReader::LineEnd::kCarriageReturn) {
    ++next_place_.column;
  }
  line_ = {};
}

TextPlace ProgramMap::PlaceInLine(std::size_t offset) const {
  const TextPlace start = lines_.back().place;
  const std::string_view before = line_.substr(0, offset);
  const auto feeds =
      static_cast<std::uint64_t>(std::count(before.begin(), before.end(), kLineFeed));
  if (feeds == 0) return TextPlace{start.line, start.column + offset};
  return TextPlace{start.line + feeds, offset - before.rfind(kLineFeed)};
}

void ProgramMap::Echo(float line_number) { lines_.back().number = line_number; }

std::uint32_t ProgramMap::SymbolOf(std::string_view key, bool name) {
  auto& index = name ? names_ : numbers_;
  const auto [known, added] = index.try_emplace(std::string(key), symbols_.size());
  if (added) {
    Symbol& symbol = symbols_.emplace_back();
    symbol.key = key;
    symbol.name = name;
  }
  return known->second;
}

void ProgramMap::FlushToken(std::string_view token, std::string_view name_suffix,
                            float current_line_number) {
  Token added;
  added.line = static_cast<std::uint32_t>(lines_.size() - 1);
  added.length = static_cast<std::uint32_t>(token.size());
  // The scanner hands out views of the line; a token from elsewhere has no place.
  const bool in_line =
      token.data() >= line_.data() && token.data() + token.size() <= line_.data() + line_.size();
  added.at = in_line ? static_cast<std::uint32_t>(token.data() - line_.data()) : 0;
  const std::string_view before = line_.substr(0, added.at);
  const bool name = IsName(token);
  if (name) {
    added.kind = TokenKind::kName;
    added.defines_function = DefinesFunction(token, before);
  } else if (token.front() == '&') {
    added.kind = TokenKind::kConstant;
  } else {
    added.kind = TokenKind::kLineReference;
    added.target = TargetOf(token, before);
  }
  added.symbol = SymbolOf(KeyOf(token, name_suffix, key_buffer_), name);
  Symbol& symbol = symbols_[added.symbol];
  if (added.kind == TokenKind::kLineReference) symbol.has_line_reference = true;
  // Without a page to show, only what the checks and the tags read is kept.
  const bool kept = whole_ || !added.target.empty() || added.defines_function;
  if (!kept) return;
  added.place = PlaceInLine(added.at);
  if (!whole_) {
    tokens_.push_back(std::move(added));
    return;
  }
  const std::uint32_t line = added.line;
  tokens_.push_back(std::move(added));
  // Recorded as the store records it: once for a run of lines with one number.
  const std::int16_t ref_line = rounding_.RefLineOf(current_line_number);
  if (!symbol.ref_lines.empty() && symbol.last_ref_line == ref_line) return;
  symbol.last_ref_line = ref_line;
  symbol.ref_lines.push_back(line);
}

std::string_view ProgramMap::LineText(const Line& line) const {
  if (!whole_) return {};
  return std::string_view(texts_).substr(line.text_at, line.length);
}

std::int64_t ProgramMap::FindSymbol(std::string_view key, bool name) const {
  const auto& index = name ? names_ : numbers_;
  const auto known = index.find(std::string(key));
  return known == index.end() ? std::int64_t{-1} : std::int64_t{known->second};
}

}  // namespace brambler
