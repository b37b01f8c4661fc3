#pragma once

#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/key_source.h"

namespace brambler {

// Scripted keys for tests. When the script runs out every further key is 3,
// as at the end of piped input.
class FakeKeySource : public KeySource {
 public:
  explicit FakeKeySource(std::vector<int> keys, bool live = true)
      : keys_(std::move(keys)), live_(live) {}
  // Each byte of the text is one key.
  explicit FakeKeySource(std::string_view text, bool live = true) : live_(live) {
    for (char c : text) keys_.push_back(static_cast<unsigned char>(c));
  }

  int NextKey() override { return next_ < keys_.size() ? keys_[next_++] : 3; }
  bool Live() const override { return live_; }
  void BeginLine() override { ++lines_begun; }
  void EndLine() override { ++lines_ended; }

  std::size_t KeysRead() const { return next_; }

  int lines_begun = 0;
  int lines_ended = 0;

 private:
  std::vector<int> keys_;
  bool live_;
  std::size_t next_ = 0;
};

}  // namespace brambler
