#include "source/line_scanner.h"

#include "platform/error_locations.h"
#include "platform/run_error.h"
#include "source/char_class.h"
#include "source/number_reading.h"

namespace brambler {
namespace {

constexpr float kHighestLineNumber = 32767;
constexpr float kFoldDistance = 65536;
// Up to nine digits are exact in any reading and fit 32 bits.
constexpr std::size_t kPlainDigitsLimit = 9;

// The line-number field when it is plain digits and its blank, the common
// case, read in one walk without the general number reading: its value and
// length, or a value of -1.
struct PlainField {
  long value;
  std::size_t length;
};

PlainField PlainLineNumber(std::string_view line) {
  long value = 0;
  for (std::size_t at = 0; at < line.size() && at <= kPlainDigitsLimit; ++at) {
    const char c = line[at];
    if (c == ' ') return at == 0 ? PlainField{-1, 0} : PlainField{value, at + 1};
    if (c < '0' || c > '9') break;
    value = value * 10 + (c - '0');
  }
  return {-1, 0};
}

}  // namespace

LineScanner::LineScanner(const KeywordTable& keywords, TokenSink& sink, LineNumberEcho* echo)
    : keywords_(keywords), sink_(sink), echo_(echo) {
  for (int k = 1; k <= KeywordTable::kKeywordCount; ++k) {
    const std::string_view text = keywords_.Entry(k);
    KeywordAction& action = keyword_actions_[k];
    if (text == "DATA") action = KeywordAction::kData;
    if (text == "REM") action = KeywordAction::kRem;
    if (text == "GOTO" || text == "GOSUB" || text == "THEN" || text == "ELSE" || text == "RESUME") {
      action = KeywordAction::kReference;
    }
    if (text == "ERASE") action = KeywordAction::kErase;
  }
}

void LineScanner::ResetFile() {
  line_total_ = 0;
  byte_total_ = 0;
}

void LineScanner::ReadLineNumber(std::string_view field, long plain) {
  if (plain >= 0) {
    current_line_number_ = static_cast<float>(plain);
  } else {
    const NumberReading reading = ReadNumber(field);
    if (reading.overflow) throw RunError(errors::kOverflow, locations::kLineNumberOverflow);
    current_line_number_ = static_cast<float>(reading.value);
  }
  if (echo_ != nullptr) echo_->Echo(current_line_number_);
  // Line numbers 32768..65535 are filed in the signed 16-bit range.
  if (current_line_number_ > kHighestLineNumber) current_line_number_ -= kFoldDistance;
}

std::size_t LineScanner::KeywordStep(std::size_t at, int keyword) {
  switch (keyword_actions_[keyword]) {
    case KeywordAction::kData: {
      // The colon itself is passed over, as the next character after the search.
      const std::size_t colon = line_.find(':', at);
      return colon == std::string_view::npos ? line_.size() : colon;
    }
    case KeywordAction::kRem:
      return line_.size();
    case KeywordAction::kReference:
      reference_mode_ = 1;
      name_suffix_ = "";
      break;
    case KeywordAction::kErase:
      name_suffix_ = "(";
      break;
    case KeywordAction::kSkip:
      name_suffix_ = "";
      break;
  }
  return at + keywords_.Entry(keyword).size() - 1;
}

// A letter with no token pending: a keyword, or the start of a name.
std::size_t LineScanner::ScanLetter(std::size_t at) {
  reference_mode_ = 0;
  const int keyword = keywords_.FindKeyword(line_, static_cast<int>(at) + 1, line_[at]);
  if (keyword != KeywordTable::kNone) return KeywordStep(at, keyword);
  return TakeToken(at);
}

// PendingToken runs from start over every character that continues it and is
// filed at its boundary at once, so the main loop never sees a token pending.
// Gives the index of the last character before the boundary.
std::size_t LineScanner::TakeToken(std::size_t start) {
  const std::size_t length = line_.size();
  std::size_t end = start;
  while (++end < length) {
    const CharClass char_class = ClassOf(line_[end]);
    if (LengthensToken(char_class)) continue;
    if (char_class != CharClass::kTypeMark) break;
    reference_mode_ = 0;
  }
  // An opening parenthesis ends the token as its last character.
  const std::size_t boundary = end;
  if (end < length && line_[end] == '(') ++end;
  sink_.FlushToken(line_.substr(start, end - start), name_suffix_, current_line_number_);
  return boundary - 1;
}

void LineScanner::ScanLine(std::string_view source_line) {
  line_ = source_line;
  const std::size_t length = source_line.size();
  reference_mode_ = 0;
  name_suffix_ = "";
  line_total_ += 1;
  byte_total_ += length;
  const PlainField plain = PlainLineNumber(source_line);
  std::size_t field_length = plain.length;
  if (plain.value < 0) {
    const std::size_t blank = source_line.find(' ');
    field_length = blank == std::string_view::npos ? 0 : blank + 1;
  }
  ReadLineNumber(source_line.substr(0, field_length), plain.value);

  for (std::size_t at = field_length; at < length; ++at) {
    // Letters and blanks are most of what reaches here: tested before the switch.
    const CharClass char_class = ClassOf(source_line[at]);
    if (char_class == CharClass::kLetter) {
      at = ScanLetter(at);
      continue;
    }
    if (char_class == CharClass::kBlank) continue;
    switch (char_class) {
      case CharClass::kDigitOrPoint:
        if (reference_mode_ != 0) {
          at = TakeToken(at);
        } else {
          while (at + 1 < length && ClassOf(source_line[at + 1]) == CharClass::kDigitOrPoint) ++at;
        }
        break;
      case CharClass::kLetter:
      case CharClass::kBlank:
      case CharClass::kComma:
        break;
      case CharClass::kDoubleQuote: {
        reference_mode_ = 0;
        const std::size_t closing = source_line.find('"', at + 1);
        at = closing == std::string_view::npos ? length : closing;
        break;
      }
      case CharClass::kApostrophe:
        return;
      case CharClass::kAmpersand:
        reference_mode_ = 0;
        at = TakeToken(at);
        break;
      case CharClass::kTypeMark:
        reference_mode_ = 0;
        break;
      case CharClass::kOpeningParenthesis:
      case CharClass::kOther:
        reference_mode_ = 0;
        name_suffix_ = "";
        break;
    }
  }
}

}  // namespace brambler
