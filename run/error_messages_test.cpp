/*
 * Checks ErrorMessage on both its paths: codes with a text of their own, and codes that fall back
 * to the common one.
 */
#include "run/error_messages.h"

#include <gtest/gtest.h>

#include <utility>

#include "platform/run_error.h"

namespace brambler {
namespace {

TEST(ErrorMessage, KnownCodesKeepTheirExactText) {
  // The texts are written out again instead of being taken from the table, so a changed letter
  // shows up; the capitals differ from one message to the next ("Disk full", "Device Fault") and
  // count in the comparison.
  const std::pair<int, const char*> cases[] = {
      {errors::kIllegalFunctionCall, "Illegal function call"},
      {errors::kOverflow, "Overflow"},
      {errors::kOutOfStringSpace, "Out of string space"},
      {errors::kDeviceTimeout, "Device Timeout"},
      {errors::kDeviceFault, "Device Fault"},
      {errors::kOutOfPaper, "Out of Paper"},
      {errors::kBadFileNumber, "Bad file number"},
      {errors::kFileNotFound, "File not found"},
      {errors::kBadFileMode, "Bad file mode"},
      {errors::kFileAlreadyOpen, "File already open"},
      {errors::kDeviceIoError, "Device I/O Error"},
      {errors::kFileAlreadyExists, "File already exists"},
      {errors::kDiskFull, "Disk full"},
      {errors::kInputPastEnd, "Input past end"},
      {errors::kBadFileName, "Bad file name"},
      {errors::kTooManyFiles, "Too many files"},
      {errors::kDeviceUnavailable, "Device Unavailable"},
      {errors::kDiskWriteProtect, "Disk Write Protect"},
      {errors::kDiskNotReady, "Disk not Ready"},
      {errors::kDiskMediaError, "Disk Media Error"},
  };
  for (const auto& [code, text] : cases) EXPECT_EQ(ErrorMessage(code), text) << code;
}

TEST(ErrorMessage, UnknownCodesAreUnprintable) {
  // 0 is also the code of a table entry left unfilled, whose empty text would be returned here in
  // place of the fallback.
  for (int code : {0, 1, 7, 26, 63, 73, 255}) {
    EXPECT_EQ(ErrorMessage(code), "Unprintable error") << code;
  }
}

}  // namespace
}  // namespace brambler
