/*
 * Goes through a ProgramMap twice and returns the problems in text order. The pass over the lines
 * checks their numbers and gathers the valid ones; the pass over the tokens looks line references
 * up among them, and must come second because a reference may point forward. Sorting by place then
 * mixes the findings of both passes. A Checker keeps what it has seen and gives its problems away,
 * so it serves one run.
 */
#include "report/program_checks.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "report/format_number.h"
#include "source/source_reader.h"

namespace brambler {
namespace {

constexpr float kHighestPrintedLine = 65535;

// The number as the tool prints it, without its blanks.
std::string NumberText(float number) {
  std::string text = FormatNumber(number);
  const std::size_t first = text.find_first_not_of(' ');
  const std::size_t last = text.find_last_not_of(' ');
  return first == std::string::npos ? text : text.substr(first, last - first + 1);
}

bool IsLineNumber(float number) {
  // A NaN fails the comparisons and so is no line number.
  return number >= 0 && number <= kHighestPrintedLine && std::floor(number) == number;
}

class Checker {
 public:
  explicit Checker(const ProgramMap& map) : map_(map) {}

  std::vector<Problem> Run() {
    for (std::uint32_t index = 0; index < map_.Lines().size(); ++index) CheckLine(index);
    for (const ProgramMap::Token& token : map_.Tokens()) CheckReference(token);
    // Stable, so that problems at one place stay in the order they were found.
    std::stable_sort(problems_.begin(), problems_.end(), [](const Problem& a, const Problem& b) {
      return a.place.line != b.place.line ? a.place.line < b.place.line
                                          : a.place.column < b.place.column;
    });
    return std::move(problems_);
  }

 private:
  void Report(TextPlace place, std::uint32_t line, std::string message) {
    problems_.push_back(Problem{place, line, std::move(message)});
  }

  void CheckLine(std::uint32_t index) {
    const ProgramMap::Line& line = map_.Lines()[index];
    using Field = ProgramMap::Field;
    if (line.field == Field::kEmptyLine) return;
    if (line.after_cut) {
      // One problem for a text line, however many pieces it is cut into.
      if (line.place.line != cut_text_line_) {
        Report(line.place, index, "line longer than 255 bytes: the rest is read as a new line");
      }
      cut_text_line_ = line.place.line;
      // A cut piece leaves the previous number alone, so the next line is compared with the last
      // numbered one.
      return;
    }
    if (line.field == Field::kNoNumber) {
      Report(line.place, index, "no line number");
      return;
    }
    if (line.field == Field::kNoBlank) {
      Report(line.place, index, "no blank after the line number: read as line 0");
      return;
    }
    const std::string number = NumberText(line.number);
    if (!IsLineNumber(line.number)) {
      Report(line.place, index, "line number " + number + " is not a whole number from 0 to 65535");
    } else {
      // Repeated or misplaced numbers still count as existing lines for references.
      lines_.insert(number);
    }
    const auto [earlier, first] = seen_.try_emplace(line.number, index);
    if (!first) {
      Report(line.place, index,
             "duplicate line number " + number + " (also at line " +
                 std::to_string(map_.Lines()[earlier->second].place.line) + ")");
      earlier->second = index;
    } else if (previous_ && line.number <= previous_number_) {
      Report(
          line.place, index,
          "line number " + number + " out of order (after " + NumberText(previous_number_) + ")");
    }
    // Updated after a problem too, so each number is compared with the one just before: in 10, 30,
    // 20, 25 the 20 is reported and the 25 is not.
    previous_ = true;
    previous_number_ = line.number;
  }

  void CheckReference(const ProgramMap::Token& token) {
    if (token.kind != ProgramMap::TokenKind::kLineReference || token.target.empty()) return;
    if (!lines_.contains(token.target)) Report(token.place, token.line, "no line " + token.target);
  }

  const ProgramMap& map_;
  std::uint64_t cut_text_line_ = 0;
  std::vector<Problem> problems_;
  // The line numbers the file has, as their digits.
  std::unordered_set<std::string> lines_;
  std::unordered_map<float, std::uint32_t> seen_;
  bool previous_ = false;
  float previous_number_ = 0;
};

}  // namespace

std::vector<Problem> CheckProgram(const ProgramMap& map) { return Checker(map).Run(); }

}  // namespace brambler
