#pragma once

#include <array>
#include <cstdint>

namespace brambler {

// What a byte does to the line scanner. Lower-case letters are Other: they
// never start or continue a name.
enum class CharClass : std::uint8_t {
  kLetter,
  kDigitOrPoint,
  kBlank,
  kComma,
  kDoubleQuote,
  kApostrophe,
  kAmpersand,
  kTypeMark,
  kOpeningParenthesis,
  kOther,
};

constexpr std::array<CharClass, 256> MakeCharClasses() {
  std::array<CharClass, 256> classes{};
  classes.fill(CharClass::kOther);
  for (int c = 'A'; c <= 'Z'; ++c) classes[c] = CharClass::kLetter;
  for (int c = '0'; c <= '9'; ++c) classes[c] = CharClass::kDigitOrPoint;
  classes['.'] = CharClass::kDigitOrPoint;
  classes[' '] = CharClass::kBlank;
  classes[','] = CharClass::kComma;
  classes['"'] = CharClass::kDoubleQuote;
  classes['\''] = CharClass::kApostrophe;
  classes['&'] = CharClass::kAmpersand;
  for (char c : {'$', '!', '%', '#'}) classes[static_cast<unsigned char>(c)] = CharClass::kTypeMark;
  classes['('] = CharClass::kOpeningParenthesis;
  return classes;
}

inline constexpr std::array<CharClass, 256> kCharClasses = MakeCharClasses();

inline CharClass ClassOf(char c) { return kCharClasses[static_cast<unsigned char>(c)]; }

// Whether the class only lengthens a token that is pending.
constexpr bool LengthensToken(CharClass char_class) {
  return char_class == CharClass::kLetter || char_class == CharClass::kDigitOrPoint;
}

}  // namespace brambler
