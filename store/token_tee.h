#pragma once

#include <string_view>

#include "source/token_sink.h"

namespace brambler {

// Hands each token to two sinks, the store first: what the store refuses
// never reaches the second.
class TokenTee : public TokenSink {
 public:
  TokenTee(TokenSink& first, TokenSink& second) : first_(first), second_(second) {}
  void FlushToken(std::string_view token, std::string_view name_suffix,
                  float current_line_number) override {
    first_.FlushToken(token, name_suffix, current_line_number);
    second_.FlushToken(token, name_suffix, current_line_number);
  }

 private:
  TokenSink& first_;
  TokenSink& second_;
};

// Hands each scanned line number to two listeners.
class EchoTee : public LineNumberEcho {
 public:
  EchoTee(LineNumberEcho& first, LineNumberEcho& second) : first_(first), second_(second) {}
  void Echo(float line_number) override {
    first_.Echo(line_number);
    second_.Echo(line_number);
  }
  void EchoPlain(long line_number) override {
    first_.EchoPlain(line_number);
    second_.EchoPlain(line_number);
  }

 private:
  LineNumberEcho& first_;
  LineNumberEcho& second_;
};

}  // namespace brambler
