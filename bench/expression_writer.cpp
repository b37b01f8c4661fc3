/*
 * Builds BASIC expression text from random draws and appends it to the caller's string. Condition
 * and Expression chain terms, and Term draws the kind of operand: a name, a number, an array
 * element or a call. String names and string arrays enter a term only inside LEN(, VAL( or ASC(,
 * so a term is always numeric. Adding or reordering a draw changes what later calls produce from
 * the same seed.
 */
#include "bench/expression_writer.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace brambler {
namespace {

// One entry holds a colon and one is lower case, so the words belong in quotes or remarks, where a
// colon does not end a statement.
constexpr std::array<std::string_view, 32> kWords = {
    "ENTER",  "THE",     "VALUE",  "NAME",   "ERROR", "DONE",   "PRESS", "ANY",
    "KEY",    "COUNT",   "RECORD", "FILE",   "NOT",   "FOUND",  "AGAIN", "SCORE",
    "PAGE",   "MENU",    "CHOICE", "AMOUNT", "ITEM",  "LEVEL",  "READY", "WAIT",
    "PLAYER", "BALANCE", "STOCK",  "ORDER",  "TOTAL", "MONTH:", "YEAR",  "ok"};
constexpr std::array<std::string_view, 6> kNumericCalls = {"INT(", "ABS(", "SQR(",
                                                           "SGN(", "FIX(", "PEEK("};
constexpr std::array<std::string_view, 3> kTextCalls = {"LEN(", "VAL(", "ASC("};
// The plus sign is listed twice because Pick draws evenly: it comes up 2 times in 7, the others
// once.
constexpr std::array<std::string_view, 7> kOperators = {"+", "-", "*", "/", "+", " AND ", " OR "};
constexpr std::array<std::string_view, 6> kRelations = {"=", "<", ">", "<>", "<=", ">="};

template <typename Array>
std::string_view Pick(RandomSource& random, const Array& items) {
  return items[random.Below(items.size())];
}

}  // namespace

ExpressionWriter::ExpressionWriter(RandomSource& random, const NamePool& names,
                                   const std::vector<std::string>& arrays)
    : random_(random), names_(names), arrays_(arrays) {}

void ExpressionWriter::Condition(std::string& out) {
  for (int i = 0, n = random_.Percent(20) ? 2 : 1; i < n; ++i) {
    if (i > 0) out += random_.Percent(50) ? " AND " : " OR ";
    if (random_.Percent(25)) {
      out += names_.Text(random_) + "=\"";
      Words(out, 1);
      out += '"';
    } else {
      Term(out);
      out += Pick(random_, kRelations);
      Term(out);
    }
  }
}

void ExpressionWriter::Expression(std::string& out) {
  Term(out);
  // Skewed(4) cubes its draw, so about 63 in 100 expressions get no operator and the rest one to
  // three.
  for (int i = 0, n = random_.Skewed(4); i < n; ++i) {
    out += Pick(random_, kOperators);
    Term(out);
  }
}

void ExpressionWriter::Term(std::string& out) {
  const std::uint32_t kind = random_.Below(100);
  if (kind < 50) {
    out += names_.Numeric(random_);
  } else if (kind < 70) {
    out += std::to_string(random_.Below(1000));
    if (random_.Percent(15)) out += '.' + std::to_string(random_.Below(100));
  } else if (kind < 76) {
    Constant(out);
  } else if (kind < 86 && !arrays_.empty()) {
    // Before the first DIM, kinds 76 to 85 go on to the numeric calls below.
    const std::string& array = arrays_[random_.Skewed(arrays_.size())];
    const bool text = array.back() == '$';
    out += (text ? "LEN(" : "") + array + '(' + names_.Numeric(random_) + (text ? "))" : ")");
  } else if (kind < 94) {
    out += Pick(random_, kNumericCalls);
    out += names_.Numeric(random_) + ')';
  } else {
    out += Pick(random_, kTextCalls);
    out += names_.Text(random_) + ')';
  }
}

void ExpressionWriter::Constant(std::string& out) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  const std::uint32_t kind = random_.Below(100);
  if (kind < 50) {
    out += std::to_string(random_.Below(random_.Percent(50) ? 256 : 65536));
    return;
  }
  // Masks and a few addresses: a program's based constants repeat.
  const std::uint32_t value =
      random_.Percent(75) ? random_.Below(256) : random_.Below(16) << 12 | random_.Below(16);
  const std::uint32_t base = kind < 85 ? 16 : 8;
  std::string digits;
  // The test on digits gives zero one digit. Digits come out lowest first and are then reversed:
  // 45059 in base 16 gives 3, 0, 0, B and ends as &HB003.
  for (std::uint32_t v = value; digits.empty() || v > 0; v /= base) digits += kDigits[v % base];
  std::reverse(digits.begin(), digits.end());
  out += base == 16 ? "&H" : kind < 95 ? "&O" : "&";
  out += digits;
}

void ExpressionWriter::Words(std::string& out, int count) {
  for (int i = 0; i < count; ++i) {
    if (i > 0) out += ' ';
    out += Pick(random_, kWords);
  }
}

}  // namespace brambler
