#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace brambler {

// The SymbolText of every symbol, by symbol number, side by side in one text.
class SymbolTexts {
 public:
  void Clear() {
    bytes_.clear();
    starts_.assign(1, 0);
  }
  // The new symbol's number.
  std::uint32_t Add(std::string_view text) {
    bytes_.append(text);
    starts_.push_back(bytes_.size());
    return static_cast<std::uint32_t>(starts_.size() - 2);
  }
  std::size_t Count() const { return starts_.size() - 1; }
  // Valid until the next Add.
  std::string_view Text(std::uint32_t symbol) const {
    return std::string_view(bytes_).substr(starts_[symbol], starts_[symbol + 1] - starts_[symbol]);
  }

 private:
  std::string bytes_;
  std::vector<std::size_t> starts_ = {0};
};

}  // namespace brambler
