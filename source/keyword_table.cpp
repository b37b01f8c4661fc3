#include "source/keyword_table.h"

#include <algorithm>
#include <cstring>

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

// The line's bytes from at, zero-padded to eight: no keyword holds a zero
// byte, so a keyword that runs past the line's end never matches.
std::uint64_t WordAt(std::string_view line, std::size_t at) {
  std::uint64_t word = 0;
  // One load where eight bytes remain, as they mostly do.
  if (line.size() - at >= sizeof word) {
    std::memcpy(&word, line.data() + at, sizeof word);
  } else {
    std::memcpy(&word, line.data() + at, line.size() - at);
  }
  return word;
}

}  // namespace

void KeywordTable::LoadKeywordTable() {
  int keyword_count = 0;
  for (std::string_view text : kKeywordList) entries_[++keyword_count] = text;
  LoadPairIndex();
}

void KeywordTable::LoadPairIndex() {
  code_.fill(kLetters);
  for (int letter = 0; letter < kLetters; ++letter)
    code_['A' + letter] = static_cast<std::uint8_t>(letter);
  pair_start_.fill(0);
  for (int k = 1; k <= kKeywordCount; ++k) {
    ++pair_start_[PairOf(entries_[k][0], entries_[k][1]) + 1];
  }
  for (int pair = 1; pair <= kPairs; ++pair) pair_start_[pair] += pair_start_[pair - 1];
  std::array<std::uint8_t, kPairs> next{};
  std::copy_n(pair_start_.begin(), kPairs, next.begin());
  for (int k = 1; k <= kKeywordCount; ++k) {
    const std::string_view entry = entries_[k];
    const std::size_t bytes = std::min(entry.size(), kWordBytes);
    const std::uint64_t mask =
        bytes == kWordBytes ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * bytes)) - 1;
    candidates_[next[PairOf(entry[0], entry[1])]++] = {WordAt(entry, 0), mask,
                                                       static_cast<std::uint8_t>(k)};
  }
}

// The first entry of the pair's candidates that stands in the line at at.
int KeywordTable::SearchPair(std::string_view line, std::size_t at, int pair) const {
  const std::uint64_t word = WordAt(line, at);
  for (int i = pair_start_[pair]; i < pair_start_[pair + 1]; ++i) {
    const Candidate& candidate = candidates_[i];
    if ((word & candidate.mask) != candidate.word) continue;
    const std::string_view entry = entries_[candidate.entry];
    if (entry.size() <= kWordBytes || line.substr(at).starts_with(entry)) return candidate.entry;
  }
  return kNone;
}

}  // namespace brambler
