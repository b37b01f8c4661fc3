#include "run/error_messages.h"

#include <gtest/gtest.h>

namespace brambler {
namespace {

TEST(ErrorMessage, KnownCodesKeepTheirExactText) {
  const std::pair<int, const char*> cases[] = {
      {6, "Overflow"},         {24, "Device Timeout"},     {27, "Out of Paper"},
      {52, "Bad file number"}, {53, "File not found"},     {57, "Device I/O Error"},
      {64, "Bad file name"},   {68, "Device Unavailable"}, {70, "Disk Write Protect"},
      {71, "Disk not Ready"},  {72, "Disk Media Error"},   {61, "Disk full"},
  };
  for (const auto& [code, text] : cases) EXPECT_EQ(ErrorMessage(code), text) << code;
}

TEST(ErrorMessage, UnknownCodesAreUnprintable) {
  for (int code : {0, 1, 7, 26, 63, 73, 255}) {
    EXPECT_EQ(ErrorMessage(code), "Unprintable error") << code;
  }
}

}  // namespace
}  // namespace brambler
