#include "bench/name_pool.h"

#include <array>
#include <string_view>
#include <unordered_set>

#include "source/keyword_table.h"

namespace brambler {
namespace {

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

// The scanner's own table decides, so a generated name is never split by it.
bool BeginsWithKeyword(const std::string& text) {
  static const KeywordTable keywords;
  return !text.empty() && keywords.FindKeyword(text, 1, text[0]) != KeywordTable::kNone;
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
