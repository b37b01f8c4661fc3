#include "platform/descriptor_files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>

#include "platform/run_error.h"
#include "platform/stop_signals.h"

namespace brambler {
namespace {

TEST(HostErrorCodeTest, MapsHostFailuresToDiskFaults) {
  struct Case {
    int host_errno;
    int code;
  };
  const Case cases[] = {{EACCES, errors::kDiskWriteProtect}, {EROFS, errors::kDiskWriteProtect},
                        {EPERM, errors::kDiskWriteProtect},  {ENOSPC, errors::kDiskFull},
                        {EFBIG, errors::kDiskFull},          {EMFILE, errors::kTooManyFiles},
                        {ENFILE, errors::kTooManyFiles},     {EIO, errors::kDiskMediaError},
                        {EINVAL, errors::kDeviceIoError}};
  for (const Case& c : cases)
    EXPECT_EQ(HostErrorCode(c.host_errno, errors::kDeviceIoError), c.code) << c.host_errno;
}

// A stop signal noted just before a read of a pipe with nothing in it ends
// the wait as one that interrupts the read does; a read that waits for ever
// is ended by the alarm instead, and the test fails.
TEST(ReadFillingDeathTest, AStopNotedBeforeAWaitingReadEndsIt) {
  EXPECT_EXIT(
      {
        StopSignals signals;
        int ends[2];
        if (::pipe(ends) != 0) std::_Exit(1);
        ::raise(SIGTERM);
        ::alarm(5);
        std::uint8_t buffer[16];
        const long got = ReadFilling(ends[0], buffer, sizeof buffer, &signals, true);
        std::_Exit(got == 0 ? 0 : 2);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace brambler
