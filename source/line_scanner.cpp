#include "source/line_scanner.h"

#include "platform/run_error.h"
#include "source/char_class.h"
#include "source/number_reading.h"

namespace brambler {
namespace {

constexpr int kLineNumberOverflowLocation = 2020;
constexpr int kOverflowCode = 6;
constexpr float kHighestLineNumber = 32767;
constexpr float kFoldDistance = 65536;
constexpr std::size_t kLineLimit = 255;
constexpr int kFinished = 0;

// The position of the first byte c after index from (counted from 0), from 1;
// kFinished when there is none.
int PositionOf(std::string_view line, char c, int from) {
  const std::size_t found = line.find(c, static_cast<std::size_t>(from));
  return found == std::string_view::npos ? kFinished : static_cast<int>(found) + 1;
}

}  // namespace

LineScanner::LineScanner(const KeywordTable& keywords, TokenSink& sink, LineNumberEcho* echo)
    : keywords_(keywords), sink_(sink), echo_(echo) {
  pending_token_.reserve(kLineLimit);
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
  pending_token_.clear();
  current_char_ = '\0';
}

void LineScanner::ReadLineNumber(std::string_view source_line, int field_length) {
  const NumberReading reading =
      ReadNumber(source_line.substr(0, static_cast<std::size_t>(field_length)));
  if (reading.overflow) throw RunError(kOverflowCode, kLineNumberOverflowLocation);
  current_line_number_ = static_cast<float>(reading.value);
  if (echo_ != nullptr) echo_->Echo(current_line_number_);
  // Line numbers 32768..65535 are filed in the signed 16-bit range.
  if (current_line_number_ > kHighestLineNumber) current_line_number_ -= kFoldDistance;
}

int LineScanner::KeywordStep(std::string_view source_line, int position, int keyword) {
  switch (keyword_actions_[keyword]) {
    case KeywordAction::kData:
      return PositionOf(source_line, ':', position - 1);
    case KeywordAction::kRem:
      return kFinished;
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
  return position + static_cast<int>(keywords_.Entry(keyword).size()) - 1;
}

int LineScanner::ScanLetter(std::string_view source_line, int position) {
  // Letters inside a token never start a keyword: BAND is one name.
  if (!pending_token_.empty()) {
    pending_token_ += current_char_;
    return position;
  }
  reference_mode_ = 0;
  const int keyword = keywords_.FindKeyword(source_line, position, current_char_);
  if (keyword != KeywordTable::kNone) return KeywordStep(source_line, position, keyword);
  pending_token_ += current_char_;
  return position;
}

void LineScanner::ScanLine(std::string_view source_line) {
  const int line_length = static_cast<int>(source_line.size());
  reference_mode_ = 0;
  name_suffix_ = "";
  line_total_ += 1;
  byte_total_ += static_cast<float>(line_length);
  const int field_length = PositionOf(source_line, ' ', 0);
  ReadLineNumber(source_line, field_length);

  for (int position = field_length + 1; position <= line_length; ++position) {
    current_char_ = source_line[static_cast<std::size_t>(position - 1)];
    switch (ClassOf(current_char_)) {
      case CharClass::kLetter:
        position = ScanLetter(source_line, position);
        if (position == kFinished) position = line_length;
        break;
      case CharClass::kDigitOrPoint:
        if (!pending_token_.empty() || reference_mode_ != 0) pending_token_ += current_char_;
        break;
      case CharClass::kBlank:
      case CharClass::kComma:
        FlushToken();
        break;
      case CharClass::kDoubleQuote:
        reference_mode_ = 0;
        FlushToken();
        position = PositionOf(source_line, '"', position);
        if (position == kFinished) position = line_length;
        break;
      case CharClass::kApostrophe:
        reference_mode_ = 0;
        FlushToken();
        position = line_length;
        break;
      case CharClass::kAmpersand:
        reference_mode_ = 0;
        FlushToken();
        pending_token_ = "&";
        break;
      case CharClass::kTypeMark:
        reference_mode_ = 0;
        AppendIfPending();
        break;
      case CharClass::kOpeningParenthesis:
        reference_mode_ = 0;
        AppendIfPending();
        FlushToken();
        name_suffix_ = "";
        break;
      case CharClass::kOther:
        reference_mode_ = 0;
        FlushToken();
        name_suffix_ = "";
        break;
    }
  }
  FlushToken();
}

void LineScanner::AppendIfPending() {
  if (!pending_token_.empty()) pending_token_ += current_char_;
}

void LineScanner::FlushToken() {
  if (pending_token_.empty()) return;
  sink_.FlushToken(pending_token_, name_suffix_, current_line_number_);
  pending_token_.clear();
}

bool EchoesLineNumbers(std::string_view output_name, float report_choice) {
  return !(output_name.substr(0, 5) == "SCRN:" && report_choice == 3);
}

}  // namespace brambler
