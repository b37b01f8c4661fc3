/*
 * Checks how queue states, failed requests and failed transfers become port statuses, against
 * literal codes: 0 ready, 24 time-out, 25 fault, 27 out of paper, 68 unavailable. The inputs are
 * plain strings and enum values, so no spooler has to run.
 */
#include "platform/spooler_status.h"

#include <gtest/gtest.h>

namespace brambler {
namespace {

TEST(SpoolerStatus, AQueueThatCannotPrintNowIsAPrinterError) {
  struct Case {
    const char* accepting;
    const char* state;
    const char* reasons;
    int status;
  };
  // Refusal is looked at before the state, so "false" with "5" gives 25, not 24. In
  // "other,media-empty-error" the reason is found after the comma and by its prefix.
  const Case cases[] = {
      {"true", "3", "none", 0},
      {"true", "4", "media-empty-warning", 0},  // still printing: the job waits
      {"false", "3", "none", 25},
      {"false", "5", "paused", 25},
      {"true", "5", "paused", 24},
      {"true", "5", "other,media-empty-error", 27},
      {"true", "5", "media-needed", 27},
      {"true", "5", "media-jam-error", 24},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PrinterStatusFromQueue(c.accepting, c.state, c.reasons), c.status)
        << c.accepting << " " << c.state << " " << c.reasons;
  }
}

TEST(SpoolerStatus, FailedRequestsAndTransfers) {
  EXPECT_EQ(PrinterStatusFromRequest(IPP_STATUS_ERROR_NOT_FOUND), 68);
  EXPECT_EQ(PrinterStatusFromRequest(IPP_STATUS_ERROR_SERVICE_UNAVAILABLE), 24);
  // This status and the next have no case of their own and take the default.
  EXPECT_EQ(PrinterStatusFromRequest(IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS), 25);
  EXPECT_EQ(PrinterStatusFromRequest(IPP_STATUS_ERROR_FORBIDDEN), 25);
  EXPECT_EQ(PrinterStatusFromTransfer(HTTP_STATUS_ERROR), 24);
  EXPECT_EQ(PrinterStatusFromTransfer(HTTP_STATUS_REQUEST_TOO_LARGE), 25);
  EXPECT_EQ(PrinterStatusFromTransfer(HTTP_STATUS_FORBIDDEN), 25);
}

}  // namespace
}  // namespace brambler
