/*
 * Builds the keys that KeyOf cannot give as a view of the token, and reads the chain of
 * number-like keys that NumberKeyBucket's digit tests leave.
 */
#include "store/symbol_key.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "source/number_reading.h"

namespace brambler {

void BuildKey(std::string_view token, std::string_view name_suffix, std::string& key) {
  const std::string_view built = KeyOf(token, name_suffix, key);
  // A key built in place is already there; a view of the token must be copied.
  if (built.data() != key.data()) key.assign(built);
}

std::string_view BuiltKey(std::string_view token, std::string_view name_suffix,
                          std::string& buffer) {
  if (IsName(token)) {
    buffer.assign(token);
    buffer.append(name_suffix);
    return buffer;
  }
  // Sized once, then written in place: most number-like keys take this way.
  buffer.resize(kNumberKeyLength);
  // KeyOf sends only shorter number-like tokens here, so this cannot wrap: "42" gets three blanks.
  const std::size_t blanks = kNumberKeyLength - token.size();
  std::memset(buffer.data(), ' ', blanks);
  std::memcpy(buffer.data() + blanks, token.data(), token.size());
  return buffer;
}

int ReadNumberKeyBucket(std::string_view key) {
  const NumberReading reading = ReadNumber(key.substr(0, 2));
  if (reading.overflow) return 0;
  const double bucket = std::round(reading.value);
  // Clamped before the cast, as a double outside int's range must not be converted: 95 gives 91.
  return static_cast<int>(std::clamp(bucket, 0.0, static_cast<double>(kBucketCount - 1)));
}

}  // namespace brambler
