#include "source/keyword_table.h"

namespace brambler {
namespace {

// Table order: a keyword that begins another stands after it (ASC before AS).
constexpr std::string_view kKeywordList[] = {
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
    "WHILE",   "WIDTH",  "WRITE",   "XOR",    "\\"};

static_assert(std::size(kKeywordList) == KeywordTable::kSentinel);

}  // namespace

void KeywordTable::LoadKeywordTable() {
  letter_index_.fill(0);
  int keyword_count = 0;
  for (std::string_view text : kKeywordList) {
    entries_[++keyword_count] = text;
    if (text == "\\") break;
    std::int16_t& first = letter_index_[text[0] - 'A'];
    if (first == 0) first = static_cast<std::int16_t>(keyword_count);
  }
  for (std::int16_t& first : letter_index_) {
    if (first == 0) first = static_cast<std::int16_t>(keyword_count);
  }
}

int KeywordTable::FindKeyword(std::string_view line, int position, char letter) const {
  if (letter < 'A' || letter > 'Z') return kNone;
  const std::string_view rest = line.substr(static_cast<std::size_t>(position - 1));
  for (int k = LetterIndex(letter);; ++k) {
    const std::string_view entry = entries_[k];
    if (static_cast<unsigned char>(entry[0]) > static_cast<unsigned char>(letter)) return kNone;
    if (rest.starts_with(entry)) return k;
  }
}

}  // namespace brambler
