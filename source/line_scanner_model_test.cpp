#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "source/char_class.h"
#include "source/keyword_table.h"
#include "source/line_scanner.h"

namespace brambler {
namespace {

struct Token {
  std::string text;
  bool erase;
  bool operator==(const Token&) const = default;
};

class TokenList : public TokenSink {
 public:
  void FlushToken(std::string_view token, std::string_view suffix, float) override {
    tokens.push_back({std::string(token), !suffix.empty()});
  }
  std::vector<Token> tokens;
};

// The scan a byte at a time, as the rules read: what the scanner, which
// steps from one byte that starts something to the next, must give. The
// line number is left to the scanner's own tests: the model starts after it.
class ModelScan {
 public:
  ModelScan(const KeywordTable& keywords, std::string_view line)
      : keywords_(keywords), line_(line) {}

  std::vector<Token> Tokens(std::size_t at) {
    while (at < line_.size()) {
      switch (ClassOf(line_[at])) {
        case CharClass::kLetter:
          at = Letter(at);
          break;
        case CharClass::kBlank:
        case CharClass::kComma:
          ++at;
          break;
        case CharClass::kDigitOrPoint:
          if (reference_) {
            at = Take(at);
          } else {
            ++at;
          }
          break;
        case CharClass::kDoubleQuote: {
          reference_ = false;
          const std::size_t closing = line_.find('"', at + 1);
          at = closing == std::string_view::npos ? line_.size() : closing + 1;
          break;
        }
        case CharClass::kApostrophe:
          at = line_.size();
          break;
        case CharClass::kAmpersand:
          reference_ = false;
          at = Take(at);
          break;
        case CharClass::kTypeMark:
          reference_ = false;
          ++at;
          break;
        default:
          reference_ = false;
          erase_ = false;
          ++at;
          break;
      }
    }
    return tokens_;
  }

 private:
  std::size_t Letter(std::size_t at) {
    reference_ = false;
    const int keyword = keywords_.FindKeywordAt(line_, at, line_[at]);
    if (keyword == KeywordTable::kNone) return Take(at);
    const std::string_view text = keywords_.Entry(keyword);
    if (text == "DATA") {
      const std::size_t colon = line_.find(':', at);
      return colon == std::string_view::npos ? line_.size() : colon + 1;
    }
    if (text == "REM") return line_.size();
    erase_ = text == "ERASE";
    reference_ =
        text == "GOTO" || text == "GOSUB" || text == "THEN" || text == "ELSE" || text == "RESUME";
    return at + text.size();
  }

  std::size_t Take(std::size_t start) {
    std::size_t at = start + 1;
    for (; at < line_.size(); ++at) {
      const CharClass char_class = ClassOf(line_[at]);
      if (char_class == CharClass::kTypeMark) {
        reference_ = false;
      } else if (!LengthensToken(char_class)) {
        break;
      }
    }
    const bool parenthesis = at < line_.size() && line_[at] == '(';
    tokens_.push_back({std::string(line_.substr(start, at - start + parenthesis)), erase_});
    return at;
  }

  const KeywordTable& keywords_;
  std::string_view line_;
  bool reference_ = false;
  bool erase_ = false;
  std::vector<Token> tokens_;
};

// Lines made of the pieces whose order matters to the scan: keywords, names,
// numbers, marks, strings and remarks, glued or apart, across the 16-byte
// steps and the 64-byte blocks, up to lines longer than any the reader gives.
TEST(LineScannerModelTest, ScansRandomLinesAsTheByteModel) {
  KeywordTable keywords;
  const std::vector<std::string> pieces = {
      "A", "X1", "AB$", "TOTAL", "FNA(", "Q9.5", "100",  ".5",      "1E5",  "&H1F", "&",  " ", "  ",
      ",", ":",  "(",   ")",     "=",    "+",    "\"",   "\"S:T\"", "'",    "$",    "#",  "%", "!",
      "x", "\t", ".",   "\x80",  "\xc1", "GOTO", "THEN", "ERASE",   "DATA", "10$",  "5%,"};
  std::mt19937 random(5);
  TokenList sink;
  LineScanner scanner(keywords, sink, nullptr);
  for (int round = 0; round < 40000; ++round) {
    std::string line = "10 ";
    const std::size_t target = random() % 320;
    while (line.size() < target) {
      if (random() % 3 == 0) {
        line += keywords.Entry(1 + static_cast<int>(random() % KeywordTable::kKeywordCount));
      } else {
        line += pieces[random() % pieces.size()];
      }
    }
    sink.tokens.clear();
    scanner.ScanLine(line);
    ASSERT_EQ(sink.tokens, ModelScan(keywords, line).Tokens(3)) << '"' << line << '"';
  }
}

}  // namespace
}  // namespace brambler
