#include "source/keyword_table.h"

#include <algorithm>
#include <bit>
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

// Whether the keywords of each pair of first two characters stand together.
constexpr bool PairsTogether() {
  constexpr int kCount = KeywordTable::kKeywordCount;
  for (int k = 1; k < kCount; ++k) {
    for (int later = k + 1; later < kCount; ++later) {
      if (kKeywordList[later].substr(0, 2) == kKeywordList[k - 1].substr(0, 2) &&
          kKeywordList[later - 1].substr(0, 2) != kKeywordList[k - 1].substr(0, 2)) {
        return false;
      }
    }
  }
  return true;
}
static_assert(PairsTogether());

// How many runs of one pair the list makes.
constexpr int PairRuns() {
  int runs = 1;
  for (int k = 1; k < KeywordTable::kKeywordCount; ++k) {
    runs += kKeywordList[k].substr(0, 2) != kKeywordList[k - 1].substr(0, 2);
  }
  return runs;
}

// Keywords that are common in programs, most common first: each goes to the
// front of its pair's candidates, so its search ends at the first compare.
constexpr std::string_view kCommonFirst[] = {"PRINT", "NEXT",  "READ", "REM", "RETURN",
                                             "INPUT", "INT",   "LEN",  "LET", "ERROR",
                                             "FIX",   "GOSUB", "GOTO", "STEP"};

// Where an entry stands in its pair's search: by the rank of the commonest
// keyword that begins it (INPUT$ goes with INPUT), so a longer keyword still
// comes before its own beginning and the first match is the one table order
// gives.
int SearchRank(std::string_view entry) {
  int rank = static_cast<int>(std::size(kCommonFirst));
  for (int common = 0; common < rank; ++common) {
    if (entry.starts_with(kCommonFirst[common])) rank = common;
  }
  return rank;
}

KeywordTable::Effect EffectOf(std::string_view entry) {
  using Effect = KeywordTable::Effect;
  if (entry == "DATA") return Effect::kData;
  if (entry == "REM") return Effect::kRem;
  // Line numbers may follow these.
  for (std::string_view before_line : {"GOTO", "GOSUB", "THEN", "ELSE", "RESUME"}) {
    if (entry == before_line) return Effect::kReference;
  }
  return entry == "ERASE" ? Effect::kErase : Effect::kSkip;
}

}  // namespace

void KeywordTable::LoadKeywordTable() {
  int keyword_count = 0;
  for (std::string_view text : kKeywordList) entries_[++keyword_count] = text;
  LoadPairIndex();
}

void KeywordTable::LoadPairIndex() {
  // Slot 0, every keyword and each run's end: one byte numbers them all.
  static_assert(1 + kKeywordCount + PairRuns() == kCandidateSlots);
  static_assert(kCandidateSlots <= 256);
  static_assert(std::ranges::all_of(
      kKeywordList, [](std::string_view text) { return text.size() <= 2 * kWordBytes; }));
  // The starts are value-initialised, all kNoCandidates.
  static_assert(kNoCandidates == 0);
  // The list keeps each pair's keywords together, so one walk lays out the
  // runs, each ended where the next pair begins.
  int slot = kNoCandidates + 1;
  int last_pair = -1;
  for (int k = 1; k <= kKeywordCount; ++k) {
    const std::string_view entry = entries_[k];
    const int pair = static_cast<int>(PairOf(entry[0], entry[1]));
    if (pair != last_pair) {
      if (last_pair >= 0) candidates_[slot++] = {0, 0, 0, kNone, 0, Effect::kName};
      pair_first_[pair] = static_cast<std::uint8_t>(slot);
      last_pair = pair;
    }
    third_bytes_[pair_first_[pair]] |=
        entry.size() == 2 ? ~std::uint64_t{0} : std::uint64_t{1} << (entry[2] % 64);
    const std::size_t bytes = std::min(entry.size(), kWordBytes);
    const std::uint64_t mask =
        bytes == kWordBytes ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * bytes)) - 1;
    const std::uint64_t tail =
        entry.size() > kWordBytes ? WordAt(entry, entry.size() - kWordBytes) : 0;
    candidates_[slot++] = {WordAt(entry, 0),
                           mask,
                           tail,
                           static_cast<std::uint8_t>(k),
                           static_cast<std::uint8_t>(entry.size()),
                           EffectOf(entry)};
  }
  candidates_[slot] = {0, 0, 0, kNone, 0, Effect::kName};
  // Stable: entries of one rank keep table order.
  for (int start = kNoCandidates + 1; start < kCandidateSlots;) {
    int end = start;
    while (candidates_[end].entry != kNone) ++end;
    std::stable_sort(&candidates_[start], &candidates_[end],
                     [this](const Candidate& a, const Candidate& b) {
                       return SearchRank(entries_[a.entry]) < SearchRank(entries_[b.entry]);
                     });
    start = end + 1;
  }
}

}  // namespace brambler
