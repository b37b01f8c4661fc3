/*
 * Checks both ways to a printer's status, from the status lines of a parallel port and from an
 * errno, each with a table of inputs and the codes expected for them.
 */
#include "platform/printer_status.h"

#include <gtest/gtest.h>
#include <linux/lp.h>

#include <cerrno>

namespace brambler {
namespace {

struct LinesCase {
  int lines;
  int status;
};

// The cases run through all eight settings of the error, paper-out and select lines, and one more
// adds busy and acknowledge, which must change nothing. Paper out counts only together with an
// error: without one, the select line alone decides between 0 and 24.
class PrinterLinesTest : public testing::TestWithParam<LinesCase> {};

TEST_P(PrinterLinesTest, StatusLinesGiveTheCode) {
  EXPECT_EQ(PrinterStatusFromLines(GetParam().lines), GetParam().status);
}

// The error line is active low: LP_PERRORP set means no error.
INSTANTIATE_TEST_SUITE_P(Lines, PrinterLinesTest,
                         testing::Values(LinesCase{LP_PERRORP | LP_PSELECD, 0},
                                         LinesCase{LP_PERRORP | LP_PSELECD | LP_PBUSY | LP_PACK, 0},
                                         LinesCase{LP_POUTPA | LP_PSELECD, 27},
                                         LinesCase{LP_POUTPA, 27}, LinesCase{LP_PSELECD, 25},
                                         LinesCase{0, 25}, LinesCase{LP_PERRORP, 24},
                                         LinesCase{LP_PERRORP | LP_POUTPA, 24},
                                         LinesCase{LP_PERRORP | LP_POUTPA | LP_PSELECD, 0}));

struct ErrnoCase {
  int error;
  int status;
};

class PrinterErrnoTest : public testing::TestWithParam<ErrnoCase> {};

TEST_P(PrinterErrnoTest, HostErrorsGiveTheCode) {
  EXPECT_EQ(PrinterStatusFromErrno(GetParam().error), GetParam().status);
}

// EWOULDBLOCK is listed beside EAGAIN because the two may be one number or two, and both must give
// 24. The last four have no case of their own and stand for the default, 25.
INSTANTIATE_TEST_SUITE_P(Errors, PrinterErrnoTest,
                         testing::Values(ErrnoCase{ENOSPC, 27}, ErrnoCase{EAGAIN, 24},
                                         ErrnoCase{EWOULDBLOCK, 24}, ErrnoCase{ETIMEDOUT, 24},
                                         ErrnoCase{ENXIO, 24}, ErrnoCase{EINTR, 24},
                                         ErrnoCase{EIO, 25}, ErrnoCase{EACCES, 25},
                                         ErrnoCase{EPIPE, 25}, ErrnoCase{ENOENT, 25}));

}  // namespace
}  // namespace brambler
