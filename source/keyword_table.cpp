#include "source/keyword_table.h"

#include <algorithm>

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

// The pair of a text's first two characters, or -1 when they are not both
// letters: every keyword's are.
int PairOf(char first, char second) {
  const auto letter = [](char c) { return c >= 'A' && c <= 'Z'; };
  if (!letter(first) || !letter(second)) return -1;
  return (first - 'A') * 26 + (second - 'A');
}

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
  LoadPairIndex();
}

void KeywordTable::LoadPairIndex() {
  pair_start_.fill(0);
  for (int k = 1; k <= kKeywordCount; ++k) {
    ++pair_start_[PairOf(entries_[k][0], entries_[k][1]) + 1];
  }
  for (int pair = 1; pair <= kPairs; ++pair) pair_start_[pair] += pair_start_[pair - 1];
  std::array<std::uint8_t, kPairs> next{};
  std::copy_n(pair_start_.begin(), kPairs, next.begin());
  for (int k = 1; k <= kKeywordCount; ++k) {
    pair_entries_[next[PairOf(entries_[k][0], entries_[k][1])]++] = static_cast<std::uint8_t>(k);
  }
}

// The first entry of the letter's group that stands in the line at position;
// only the entries that share the line's first two letters can.
int KeywordTable::FindKeyword(std::string_view line, int position, char letter) const {
  const auto at = static_cast<std::size_t>(position - 1);
  if (at + 1 >= line.size()) return kNone;
  const int pair = PairOf(letter, line[at + 1]);
  if (pair < 0) return kNone;
  const std::string_view rest = line.substr(at);
  for (int i = pair_start_[pair]; i < pair_start_[pair + 1]; ++i) {
    const std::string_view entry = entries_[pair_entries_[i]];
    if (entry.size() > rest.size()) continue;
    std::size_t same = 2;
    while (same < entry.size() && entry[same] == rest[same]) ++same;
    if (same == entry.size()) return pair_entries_[i];
  }
  return kNone;
}

}  // namespace brambler
