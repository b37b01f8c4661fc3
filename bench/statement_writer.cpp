/*
 * Writes the body of one program line, from a remark to a chain of statements. LineBody draws the
 * kind of line, Statement the kind of statement, and most operands come from the expression
 * writer. Two lists carry over from line to line: Declaration adds the arrays that later terms,
 * assignments and ERASE use, and FOR adds the loop names that NEXT takes off again. Kinds that
 * need an entry from an empty list fall through to another kind.
 */
#include "bench/statement_writer.h"

#include <string_view>

namespace brambler {
namespace {

constexpr std::size_t kBusyLine = 150;  // no further statement once a line is this long
constexpr std::size_t kMostLoops = 3;

}  // namespace

// The expression writer keeps a reference to arrays_, so a DIM written here is at once usable in
// its terms.
StatementWriter::StatementWriter(RandomSource& random, const NamePool& names, bool short_lines)
    : random_(random),
      names_(names),
      short_lines_(short_lines),
      expressions_(random, names, arrays_) {}

void StatementWriter::LineBody(std::string& line, LinePlace here) {
  if (short_lines_) {
    // This path reaches neither Declaration nor NEXT: arrays_ stays empty, and after three FOR
    // statements kinds 84 to 90 write READ instead.
    Statement(line, here);
    return;
  }
  const std::uint32_t kind = random_.Below(100);
  if (kind < 5) {
    line += "REM ";
    expressions_.Words(line, 2 + random_.Below(8));
  } else if (kind < 8) {
    line += "' ";
    expressions_.Words(line, 2 + random_.Below(6));
  } else if (kind < 12) {
    DataList(line);
  } else if (kind < 16 && !open_loops_.empty()) {
    // The loop opened last is closed first, so loops nest.
    line += "NEXT " + open_loops_.back();
    open_loops_.pop_back();
  } else if (kind < 19) {
    Declaration(line);
  } else if (kind < 22) {
    line += "RETURN";
  } else {
    Statements(line, here);
  }
}

void StatementWriter::Statements(std::string& line, LinePlace here) {
  // Mostly one or two statements; a few lines carry many and run long.
  const std::uint32_t spread = random_.Below(100);
  const int count = spread < 60 ? 1 : spread < 85 ? 2 : spread < 95 ? 4 : 9;
  // The length is tested before a statement, not during it, so a line of 149 characters can still
  // grow well past the limit.
  for (int i = 0; i < count && line.size() < kBusyLine; ++i) {
    if (i > 0) line += random_.Percent(70) ? " : " : ":";
    Statement(line, here);
  }
  // The remark comes last because everything after the apostrophe is comment to BASIC.
  if (random_.Percent(5)) {
    line += " ' ";
    expressions_.Words(line, 1 + random_.Below(4));
  }
}

void StatementWriter::Statement(std::string& line, LinePlace here) {
  const std::uint32_t kind = random_.Below(100);
  if (kind < 38) {
    Assignment(line);
  } else if (kind < 56) {
    PrintStatement(line);
  } else if (kind < 72) {
    IfStatement(line, here);
  } else if (kind < 84) {
    Jump(line, here);
  } else if (kind < 91 && open_loops_.size() < kMostLoops) {
    const std::string& name = names_.Numeric(random_);
    line += "FOR " + name + "=1 TO ";
    expressions_.Expression(line);
    if (random_.Percent(15)) line += " STEP " + std::to_string(2 + random_.Below(9));
    open_loops_.push_back(name);
  } else if (kind < 95) {
    line += "READ " + names_.Numeric(random_) + ',' + names_.Text(random_);
  } else {
    line += "INPUT \"";
    expressions_.Words(line, 1 + random_.Below(3));
    line += "\";" + names_.Text(random_);
  }
}

void StatementWriter::Assignment(std::string& line) {
  if (random_.Percent(20)) {
    line += names_.Text(random_) + "=\"";
    expressions_.Words(line, 1 + random_.Below(3));
    line += '"';
    return;
  }
  if (!arrays_.empty() && random_.Percent(20)) {
    const std::string& array = arrays_[random_.Skewed(arrays_.size())];
    line += array + '(';
    expressions_.Term(line);
    line += ")=";
    // A string element takes a quoted word and is done; a numeric one shares the expression at the
    // end with plain names.
    if (array.back() == '$') {
      line += '"';
      expressions_.Words(line, 1);
      line += '"';
      return;
    }
  } else {
    line += names_.Numeric(random_) + '=';
  }
  expressions_.Expression(line);
}

void StatementWriter::PrintStatement(std::string& line) {
  line += random_.Percent(90) ? "PRINT " : "LPRINT ";
  if (random_.Percent(10)) {
    line += "USING \"####.##\";" + names_.Numeric(random_);
    return;
  }
  line += '"';
  expressions_.Words(line, 1 + random_.Below(4));
  line += '"';
  for (int i = 0, n = random_.Below(4); i < n; ++i) {
    line += random_.Percent(60) ? ';' : ',';
    if (random_.Percent(30)) {
      line += names_.Text(random_);
    } else {
      expressions_.Expression(line);
    }
  }
}

void StatementWriter::IfStatement(std::string& line, LinePlace here) {
  line += "IF ";
  expressions_.Condition(line);
  line += " THEN ";
  if (random_.Percent(60)) {
    line += Target(here);
  } else {
    Assignment(line);
  }
  // THEN is followed by a line number or an assignment, never a second IF, so the ELSE belongs to
  // this one.
  if (random_.Percent(35)) line += " ELSE " + Target(here);
}

void StatementWriter::Jump(std::string& line, LinePlace here) {
  const std::uint32_t kind = random_.Below(100);
  if (kind < 20) {
    line += "ON " + names_.Numeric(random_) + (random_.Percent(50) ? " GOTO " : " GOSUB ");
    for (int i = 0, n = 2 + random_.Below(6); i < n; ++i) {
      if (i > 0) line += ',';
      line += Target(here);
    }
  } else {
    line += (kind < 60 ? "GOTO " : "GOSUB ") + Target(here);
  }
}

void StatementWriter::DataList(std::string& line) {
  line += "DATA ";
  for (int i = 0, n = 2 + random_.Below(10); i < n; ++i) {
    if (i > 0) line += ',';
    if (random_.Percent(30)) {
      // Quoted, since a colon in a word would otherwise end the DATA statement.
      line += '"';
      expressions_.Words(line, 1);
      line += '"';
    } else {
      expressions_.Constant(line);
    }
  }
}

void StatementWriter::Declaration(std::string& line) {
  const std::uint32_t kind = random_.Below(100);
  if (kind < 20 && !arrays_.empty()) {
    line += "ERASE ";
    for (int i = 0, n = 1 + random_.Below(3); i < n; ++i) {
      if (i > 0) line += ',';
      // ERASE takes no name off the list, so later lines can still use it.
      line += arrays_[random_.Below(arrays_.size())];
    }
  } else if (kind < 40) {
    line += "DEF FN";
    line += static_cast<char>('A' + random_.Below(26));
    line += '(' + names_.Numeric(random_) + ")=";
    expressions_.Expression(line);
  } else {
    const std::string& name = random_.Percent(30) ? names_.Text(random_) : names_.Numeric(random_);
    line += "DIM " + name + '(' + std::to_string(10 + random_.Below(500)) + ')';
    arrays_.push_back(name);
  }
}

std::string StatementWriter::Target(LinePlace here) {
  // Mostly a jump nearby, sometimes to a subroutine anywhere in the pass.
  const std::int64_t near = static_cast<std::int64_t>(here.index) + random_.Below(401) - 200;
  // The offset runs from -200 to 200. At index 50 a draw of 30 gives -120, below the pass, so the
  // jump becomes a far one. The sum is signed for that reason.
  const bool far = random_.Percent(30) || near < 0 || near >= kLinesPerPass;
  // The parameter is a copy, so the caller's place is untouched; the last digit is kept, so the
  // target stays in the current pass.
  here.index = far ? random_.Below(kLinesPerPass) : static_cast<std::uint32_t>(near);
  return std::to_string(here.Number());
}

}  // namespace brambler
