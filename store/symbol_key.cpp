#include "store/symbol_key.h"

#include <algorithm>
#include <cmath>

#include "source/number_reading.h"

namespace brambler {
namespace {

constexpr std::size_t kNumberKeyLength = 5;

}  // namespace

bool IsName(std::string_view token) {
  return !token.empty() && token.front() >= 'A' && token.front() <= 'Z';
}

void BuildKey(std::string_view token, std::string_view name_suffix, std::string& key) {
  if (IsName(token)) {
    key.assign(token);
    key.append(name_suffix);
    return;
  }
  if (token.size() >= kNumberKeyLength) {
    key.assign(token.substr(token.size() - kNumberKeyLength));
    return;
  }
  key.assign(kNumberKeyLength - token.size(), ' ');
  key.append(token);
}

int KeyBucket(std::string_view token, std::string_view key) {
  if (IsName(token)) return static_cast<unsigned char>(key.front()) + 1;
  return NumberKeyBucket(key);
}

int NumberKeyBucket(std::string_view key) {
  const NumberReading reading = ReadNumber(key.substr(0, 2));
  if (reading.overflow) return 0;
  const double bucket = std::round(reading.value);
  return static_cast<int>(std::clamp(bucket, 0.0, static_cast<double>(kBucketCount - 1)));
}

}  // namespace brambler
