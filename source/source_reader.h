#pragma once

#include <string_view>

#include "platform/byte_files.h"

namespace brambler {

// Cuts an input file into source lines. The data seen is the file's bytes
// followed by zero bytes up to the next multiple of 128; the first byte 26
// ends it. Opening reads the first record at once, as the channel does.
class SourceReader {
 public:
  explicit SourceReader(InputFile& file);
  bool EndOfInput();
  // The next line, valid until the next call.
  std::string_view ReadSourceLine();
};

}  // namespace brambler
