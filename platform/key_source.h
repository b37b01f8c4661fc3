#pragma once

namespace brambler {

// Key codes one at a time, as the PC keyboard gives them (0..255), or
// kNoCharacter for a key that gives no character (function keys and the like).
// The end of a piped input, and a break, give 3.
class KeySource {
 public:
  static constexpr int kNoCharacter = 256;

  virtual ~KeySource() = default;
  virtual int NextKey() = 0;
  // True when the user sees each edit as it is typed; false for piped keys,
  // whose answer is shown once, as its final text, when Enter ends it.
  virtual bool Live() const = 0;
  // Called before and after a keyboard line: a terminal is raw only between.
  virtual void BeginLine() {}
  virtual void EndLine() {}
};

}  // namespace brambler
