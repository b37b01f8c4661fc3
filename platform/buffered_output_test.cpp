#include "platform/buffered_output.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "testing/file_contents.h"

namespace brambler {
namespace {

// Texts of every size around the threshold and the buffer's room, between
// short ones, arrive whole and in order, and nothing stays behind past the
// threshold.
TEST(BufferedOutputTest, TextsOfAnySizeArriveInOrder) {
  constexpr std::size_t kThreshold = BufferedOutput::kFlushThreshold;
  for (std::size_t size :
       {std::size_t{0}, std::size_t{1}, std::size_t{31}, std::size_t{32}, std::size_t{63},
        std::size_t{64}, std::size_t{65}, kThreshold - 3, kThreshold - 1, kThreshold,
        2 * kThreshold, 2 * kThreshold + 1, 5 * kThreshold}) {
    SCOPED_TRACE(size);
    std::FILE* file = std::tmpfile();
    std::string wanted;
    {
      BufferedOutput out(fileno(file));
      for (int i = 0; i < 3; ++i) {
        const std::string text = std::to_string(i) + std::string(size, static_cast<char>('a' + i));
        out.Append("<");
        out.Append(text);
        out.Append('>');
        wanted += "<" + text + ">";
        EXPECT_LT(out.Pending(), kThreshold);
      }
      out.Flush();
    }
    EXPECT_EQ(FileContents(file), wanted);
    std::fclose(file);
  }
}

}  // namespace
}  // namespace brambler
