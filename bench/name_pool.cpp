#include "bench/name_pool.h"

#include <array>
#include <string_view>
#include <unordered_set>

namespace brambler {
namespace {

constexpr std::array<std::string_view, 157> kKeywords = {
    "ABS",     "AND",    "APPEND",  "ASC",    "AS",        "ATN",    "AUTO",   "BEEP",   "BLOAD",
    "BSAVE",   "CALL",   "CDBL",    "CHAIN",  "CHR$",      "CINT",   "CIRCLE", "CLEAR",  "CLOSE",
    "CLS",     "COLOR",  "COMMON",  "COM",    "CONT",      "COS",    "CSNG",   "CSRLIN", "CVD",
    "CVI",     "CVS",    "DATA",    "DATE$",  "DEFDBL",    "DEFINT", "DEFSNG", "DEFSTR", "DEFUSR",
    "DEF",     "DELETE", "DIM",     "DRAW",   "EDIT",      "ELSE",   "END",    "EOF",    "EQV",
    "ERASE",   "ERL",    "ERROR",   "ERR",    "EXP",       "FIELD",  "FILES",  "FIX",    "FOR",
    "FRE",     "GET",    "GOSUB",   "GOTO",   "HEX$",      "IF",     "IMP",    "INKEY$", "INPUT$",
    "INPUT",   "INP",    "INSTR",   "INT",    "KEY",       "KILL",   "LEFT$",  "LEN",    "LET",
    "LINE",    "LIST",   "LLIST",   "LOAD",   "LOCATE",    "LOC",    "LOF",    "LOG",    "LPOS",
    "LPRINT",  "LSET",   "MERGE",   "MID$",   "MKD$",      "MKI$",   "MKS$",   "MOD",    "MOTOR",
    "NAME",    "NEW",    "NEXT",    "NOT",    "OCT$",      "OFF",    "ON",     "OPEN",   "OPTION",
    "OR",      "OUT",    "PAINT",   "PEEK",   "PEN",       "PLAY",   "POINT",  "POKE",   "POS",
    "PRESET",  "PRINT",  "PSET",    "PUT",    "RANDOMIZE", "READ",   "REM",    "RENUM",  "RESET",
    "RESTORE", "RESUME", "RETURN",  "RIGHT$", "RND",       "RSET",   "RUN",    "SAVE",   "SCREEN",
    "SGN",     "SIN",    "SOUND",   "SPACE$", "SPC(",      "SQR",    "STEP",   "STICK",  "STOP",
    "STR$",    "STRIG",  "STRING$", "SWAP",   "SYSTEM",    "TAB(",   "TAN",    "THEN",   "TIME$",
    "TO",      "TROFF",  "TRON",    "USING",  "USR",       "VAL",    "VARPTR", "WAIT",   "WEND",
    "WHILE",   "WIDTH",  "WRITE",   "XOR"};

// Letters and digits after the first letter; names of two or three characters
// are the common case.
std::string CandidateName(RandomSource& random) {
  static constexpr std::array<int, 8> kLengths = {1, 2, 2, 2, 3, 3, 4, 6};
  const int length = kLengths[random.Below(kLengths.size())];
  std::string name(1, static_cast<char>('A' + random.Below(26)));
  for (int i = 1; i < length; ++i) {
    name += random.Percent(25) ? static_cast<char>('0' + random.Below(10))
                               : static_cast<char>('A' + random.Below(26));
  }
  return name;
}

}  // namespace

bool BeginsWithKeyword(const std::string& text) {
  for (std::string_view keyword : kKeywords) {
    if (std::string_view(text).starts_with(keyword)) return true;
  }
  return false;
}

NamePool::NamePool(RandomSource& random, int count) {
  std::unordered_set<std::string> taken;
  // The attempt limit keeps a request for more names than exist finite.
  for (long attempts = 0; static_cast<int>(taken.size()) < count && attempts < 100L * count + 1000;
       ++attempts) {
    std::string name = CandidateName(random);
    const std::uint32_t mark = random.Below(100);
    if (mark < 20) {
      name += '$';
    } else if (mark < 35) {
      name += '%';
    } else if (mark < 38) {
      name += '#';
    } else if (mark < 40) {
      name += '!';
    }
    if (BeginsWithKeyword(name) || !taken.insert(name).second) continue;
    (name.back() == '$' ? text_ : numeric_).push_back(name);
  }
  if (numeric_.empty()) numeric_.push_back("X");
  if (text_.empty()) text_.push_back("X$");
}

const std::string& NamePool::Numeric(RandomSource& random) const {
  return numeric_[random.Skewed(numeric_.size())];
}

const std::string& NamePool::Text(RandomSource& random) const {
  return text_[random.Skewed(text_.size())];
}

}  // namespace brambler
