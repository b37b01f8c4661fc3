// Arbitrary bytes as an input file, read and scanned on other threads in
// batches of a few lines: every line's listing, echo, tokens and failure must
// come out as one pass over the file gives them. Byte 0 sets the lines of a
// batch.

#include <cstdint>
#include <string>

#include "fuzz/require.h"
#include "platform/fake_input_file.h"
#include "run/pass_trace.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace brambler;
  if (size < 1) return 0;
  const std::size_t batch_lines = 1 + data[0] % 16;
  const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  FakeInputFile once(bytes), ahead(bytes);
  fuzz::Require(ScanAheadTrace(ahead, batch_lines) == OnePassTrace(once),
                "lines scanned ahead show other than one pass");
  return 0;
}
