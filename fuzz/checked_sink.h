#pragma once

#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fuzz/require.h"
#include "source/token_sink.h"
#include "store/symbol_key.h"
#include "store/symbol_store.h"

namespace brambler::fuzz {

// Stands between the scanner and the store. It checks every token as it
// arrives and keeps a plain model of what the store must then hold: per chain
// and key, in byte order, the rounded lines with repeats of a line dropped.
class CheckedSink : public TokenSink {
 public:
  using Model = std::map<std::pair<int, std::string>, std::vector<std::int16_t>>;

  explicit CheckedSink(SymbolStore& store) : store_(store) {}

  void BeginLine(std::string_view line) {
    line_ = line;
    in_line_ = true;
  }
  void EndLine() { in_line_ = false; }

  void FlushToken(std::string_view token, std::string_view name_suffix,
                  float current_line_number) override {
    Require(in_line_, "a token arrived after its line had ended");
    Require(!token.empty(), "an empty token was filed");
    // A token left pending at a line's end would arrive glued to the next line.
    Require(line_.find(token) != std::string_view::npos, "a token is not a piece of its line");
    Require(name_suffix.empty() || name_suffix == "(", "a name suffix other than \"(\"");
    store_.FlushToken(token, name_suffix, current_line_number);
    BuildKey(token, name_suffix, key_);
    const auto line = static_cast<std::int16_t>(std::round(current_line_number));
    std::vector<std::int16_t>& refs = model_[{KeyBucket(token, key_), key_}];
    if (refs.empty() || refs.back() != line) refs.push_back(line);
  }

  const Model& Expected() const { return model_; }

 private:
  SymbolStore& store_;
  std::string_view line_;
  bool in_line_ = false;
  std::string key_;
  Model model_;
};

}  // namespace brambler::fuzz
