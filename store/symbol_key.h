#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace brambler {

// Chains 0..65 hold the number-like keys, 66..91 the names of "A".."Z".
inline constexpr int kBucketCount = 92;

// Whether a token that is not empty and begins with first is a name.
inline bool BeginsName(char first) { return static_cast<unsigned char>(first - 'A') < 26; }
// Whether a token is a name; every other token is number-like.
inline bool IsName(std::string_view token) { return !token.empty() && BeginsName(token.front()); }

// Characters of a number-like key.
inline constexpr std::size_t kNumberKeyLength = 5;

// The SymbolText a token is filed under: a name followed by its NameSuffix,
// any other token right-justified in five characters, built into key.
void BuildKey(std::string_view token, std::string_view name_suffix, std::string& key);

// The same key as a view: of the token itself where it is one (a name without
// suffix, a number of five characters or more), else of the key built in
// buffer. Valid while both are. Inline, as filing asks for one per token.
std::string_view BuiltKey(std::string_view token, std::string_view name_suffix,
                          std::string& buffer);  // the keys KeyOf builds
inline std::string_view KeyOf(std::string_view token, std::string_view name_suffix,
                              std::string& buffer) {
  // A name with a suffix, or a number of fewer than five characters, is built.
  if (IsName(token) ? name_suffix.empty() : token.size() >= kNumberKeyLength) {
    return IsName(token) ? token : token.substr(token.size() - kNumberKeyLength);
  }
  return BuiltKey(token, name_suffix, buffer);
}

// The value of a number-like key's first two characters. One reading 92 or
// more has no head of its own and goes to chain 91, where digits sort ahead of
// the "Z" names. Inline, as the store order asks for one per symbol.
int ReadNumberKeyBucket(std::string_view key);  // the keys the inline path leaves
inline int NumberKeyBucket(std::string_view key) {
  // Line numbers, nearly every number-like key, read at once.
  if (key.size() >= 2 && key[1] >= '0' && key[1] <= '9') {
    if (key[0] == ' ') return key[1] - '0';
    if (key[0] >= '0' && key[0] <= '9') {
      const int bucket = 10 * (key[0] - '0') + (key[1] - '0');
      return bucket < kBucketCount ? bucket : kBucketCount - 1;
    }
  }
  return ReadNumberKeyBucket(key);
}

// The chain of a name's key, told by its first letter.
inline int NameKeyBucket(std::string_view key) {
  return static_cast<unsigned char>(key.front()) + 1;
}

// The chain of a token's key, 0..91: the token decides whether the key is a
// name, as a long number-like token can leave a key that begins with a letter.
inline int KeyBucket(std::string_view token, std::string_view key) {
  if (IsName(token)) return NameKeyBucket(key);
  return NumberKeyBucket(key);
}

}  // namespace brambler
