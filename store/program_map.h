#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "source/source_reader.h"
#include "source/token_sink.h"
#include "store/ref_line.h"

namespace brambler {

// Where a byte of a file stands as editors count: text lines end at LF, and
// columns count bytes from 1.
struct TextPlace {
  std::uint64_t line = 1;
  std::uint64_t column = 1;
  bool operator==(const TextPlace&) const = default;
};

// What one file's run knows of the program beyond the cross reference: every
// line read with its place in the text and its line number, every token with
// its place and the symbol it is filed under. It hears the same pass as the
// store: the scanner's tokens and line numbers, the reader's line ends.
class ProgramMap : public TokenSink, public LineNumberEcho {
 public:
  enum class TokenKind : std::uint8_t { kName, kConstant, kLineReference };
  // What stands in front of a line's first blank, its line-number field.
  enum class Field : std::uint8_t {
    kEmptyLine,
    kNoNumber,  // the line does not begin with a digit
    kNoBlank,   // digits first, but no blank ends the field: read as 0
    kNumbered,
  };
  // A program line as read. Its text is kept only in a whole map.
  struct Line {
    TextPlace place;  // of its first byte
    std::uint64_t text_at = 0;
    std::uint32_t length = 0;
    float number = 0;  // as read from its field, before any fold
    Field field = Field::kEmptyLine;
    bool after_cut = false;  // the rest of a text line longer than a line can be
  };
  // A symbol as the store files it: names and number-like keys apart, with
  // the lines (indexes into Lines()) whose references it records, in a whole map.
  struct Symbol {
    std::string key;
    bool name = false;
    bool has_line_reference = false;
    std::vector<std::uint32_t> ref_lines;
    std::int16_t last_ref_line = 0;
  };
  struct Token {
    std::uint32_t line = 0;  // index into Lines()
    TextPlace place;
    std::uint32_t at = 0;  // byte offset in the line's text
    std::uint32_t length = 0;
    std::uint32_t symbol = 0;  // index into Symbols()
    TokenKind kind = TokenKind::kName;
    // A line reference: the line it names, its digits without leading zeros;
    // empty when it names none (ON ERROR GOTO 0, RESUME 0, not all digits).
    std::string target;
    bool defines_function = false;  // the name after DEF FN
  };

  // A whole map keeps all a page shows: the texts, every token and the lines
  // of every reference. Otherwise it keeps the lines and the tokens the checks
  // and the tags read: line references that name a line, functions DEF FN
  // defines.
  explicit ProgramMap(bool whole) : whole_(whole) {}

  // Around each line's scan, in file order.
  void StartLine(std::string_view line);
  void EndLine(SourceReader::LineEnd end);

  void FlushToken(std::string_view token, std::string_view name_suffix,
                  float current_line_number) override;
  void Echo(float line_number) override;

  const std::vector<Line>& Lines() const { return lines_; }
  const std::vector<Token>& Tokens() const { return tokens_; }
  const std::vector<Symbol>& Symbols() const { return symbols_; }
  // Empty unless the map is whole.
  std::string_view LineText(const Line& line) const;
  // The symbol filed under key, names and number-like keys apart; -1 if none.
  std::int64_t FindSymbol(std::string_view key, bool name) const;

 private:
  std::uint32_t SymbolOf(std::string_view key, bool name);
  // The place of the byte at offset in the line being scanned.
  TextPlace PlaceInLine(std::size_t offset) const;

  bool whole_;
  std::vector<Line> lines_;
  std::vector<Token> tokens_;
  std::vector<Symbol> symbols_;
  std::unordered_map<std::string, std::uint32_t> names_;
  std::unordered_map<std::string, std::uint32_t> numbers_;
  std::string texts_;
  // The line being scanned, and where the next one starts.
  std::string_view line_;
  TextPlace next_place_;
  bool next_after_cut_ = false;
  std::string key_buffer_;
  RefLineRounding rounding_;
};

}  // namespace brambler
