#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace brambler {

// For tests: a program saved as DOS text, each line ended by CR LF, then the
// end-of-file mark.
inline std::string DosLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text + "\x1a";
}

// For tests: the disk form as host text, up to the end-of-file mark and each
// CR LF a LF, as the host text form must write the same report.
inline std::string DosAsHostText(const std::string& dos) {
  std::string text;
  const std::string printed = dos.substr(0, dos.rfind('\x1a'));
  for (std::size_t at = 0; at < printed.size(); ++at) {
    if (printed[at] == '\r' && at + 1 < printed.size() && printed[at + 1] == '\n') continue;
    text += printed[at];
  }
  return text;
}

}  // namespace brambler
