#pragma once

#include <cstdint>
#include <limits>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace brambler {

// The 16-bit line a reference records for a scanned line number.
class RefLineRounding {
 public:
  // Raises Overflow where the rounded number is out of the 16-bit range.
  std::int16_t RefLineOf(float current_line_number) {
    if (current_line_number == rounded_line_number_) return rounded_ref_line_;
    // Most line numbers are whole and in range: kept without a call.
    if (current_line_number >= -32768.0f && current_line_number <= 32767.0f) {
      const auto whole = static_cast<std::int16_t>(current_line_number);
      if (static_cast<float>(whole) == current_line_number) {
        rounded_line_number_ = current_line_number;
        rounded_ref_line_ = whole;
        return whole;
      }
    }
    return Round(current_line_number);
  }
  // The same for a number asked for once, as a line's is when its tokens
  // are filed together: not compared with the last nor kept.
  std::int16_t RefLineOfNew(float current_line_number) {
#if defined(__SSE__)
    // The truncation gives INT_MIN for what no int holds, which is out of
    // range too: one test of the int instead of two of the float.
    const int whole = _mm_cvtt_ss2si(_mm_set_ss(current_line_number));
    if (static_cast<unsigned>(whole) + 32768u <= 65535u &&
        static_cast<float>(whole) == current_line_number) {
      return static_cast<std::int16_t>(whole);
    }
#else
    if (current_line_number >= -32768.0f && current_line_number <= 32767.0f) {
      const auto whole = static_cast<std::int16_t>(current_line_number);
      if (static_cast<float>(whole) == current_line_number) return whole;
    }
#endif
    return Rounded(current_line_number);
  }

 private:
  // A line number not asked for just before and not whole in range.
  std::int16_t Round(float current_line_number);
  // The same, kept nowhere: no object's address is formed for the call.
  [[gnu::noinline]] static std::int16_t Rounded(float current_line_number);

  // The rounding of the last line number asked for: a line's tokens share it.
  float rounded_line_number_ = std::numeric_limits<float>::quiet_NaN();
  std::int16_t rounded_ref_line_ = 0;
};

}  // namespace brambler
