/*
 * Drives SpoolerPort through the client library against a spooler run by TestSpooler, and compares
 * the printed bytes, the spooler's own reports and the codes the port returns. The spooler is
 * shared by the whole suite, so queues and settings made by one test are still there for the next;
 * signals_ and library_ are made anew for each test.
 */
#include "platform/spooler_port.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "platform/stop_signals.h"
#include "testing/test_spooler.h"

namespace brambler {
namespace {

using testing::TestSpooler;

std::string Contents(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Stops at the first byte refused and returns its status; 0 means that all were taken.
int SendAll(PrinterPort& port, std::string_view bytes) {
  for (char c : bytes) {
    if (int status = port.Send(static_cast<std::uint8_t>(c)); status != 0) return status;
  }
  return 0;
}

// One spooler for the tests of a process: the library reads CUPS_SERVER once.
class SpoolerPortTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    spooler_ = new TestSpooler();
    // Done before the first test makes a request; the 1 replaces a value already in the
    // environment.
    if (spooler_->Running()) ::setenv("CUPS_SERVER", spooler_->Server().c_str(), 1);
  }
  static void TearDownTestSuite() {
    delete spooler_;
    spooler_ = nullptr;
  }

  StopSignals signals_;  // a spooler that goes away must not kill the test
  SpoolerLibrary library_;
  static TestSpooler* spooler_;
};

TestSpooler* SpoolerPortTest::spooler_ = nullptr;

TEST_F(SpoolerPortTest, TheJobTakesTheBytesWithoutFormFeedsOnEmptySheets) {
  REQUIRE_TEST_SPOOLER(*spooler_);
  ASSERT_TRUE(library_.Loaded());
  const auto out = spooler_->AddRawQueue("raw");
  ASSERT_FALSE(out.empty()) << spooler_->Why();
  // Past the port's buffer, so the job is streamed in several writes.
  std::string page;
  // A line is 10 + 60 + 3 = 73 bytes, so a page is 29200, more than three buffers of 8192.
  for (int i = 0; i < 400; ++i) page += "10 PRINT \"" + std::string(60, 'A' + i % 26) + "\"\r\n";
  std::string bytes = "\f" + page + "\f\f" + page + "\x80\xff\t\x1a\r\n\f\f";
  // The leading form feed is gone and each later pair has become one; high and control bytes
  // arrive unchanged.
  std::string expected = page + "\f" + page + "\x80\xff\t\x1a\r\n\f";

  SpoolerPort port(library_, "raw");
  ASSERT_EQ(port.Open("BRAMBLER caf\x82.BAS"), 0);
  ASSERT_EQ(SendAll(port, bytes), 0);
  EXPECT_EQ(port.Close(), 0);
  ASSERT_TRUE(spooler_->WaitForQueue("raw"));
  EXPECT_EQ(Contents(out), expected);
  // Byte 0x82 of the title is é in code page 437 and reaches the log as UTF-8.
  EXPECT_NE(spooler_->PageLog().find("raw 1 total 0 BRAMBLER café.BAS"), std::string::npos)
      << spooler_->PageLog();
}

TEST_F(SpoolerPortTest, AQueueThatCannotTakeTheJobFailsAtTheOpening) {
  REQUIRE_TEST_SPOOLER(*spooler_);
  ASSERT_FALSE(spooler_->AddRawQueue("rejecting").empty());
  ASSERT_FALSE(spooler_->AddRawQueue("stopped").empty());
  ASSERT_TRUE(spooler_->Admin("cupsreject rejecting"));
  ASSERT_TRUE(spooler_->Admin("cupsdisable stopped"));
  struct Case {
    const char* destination;
    int status;
  };
  // The empty destination expects no default queue. AJobWithoutABytePrintsNothing sets one on the
  // shared spooler, so this test has to run before it.
  const Case cases[] = {{"missing", 68}, {"rejecting", 25}, {"stopped", 24}, {"", 68}};
  for (const Case& c : cases) {
    SpoolerPort port(library_, c.destination);
    EXPECT_EQ(port.Open("BRAMBLER A.BAS"), c.status) << c.destination;
    // Without a job Send answers 25, whatever code the opening failed with.
    EXPECT_EQ(port.Send('A'), 25) << c.destination;
    EXPECT_EQ(port.Close(), 0) << c.destination;
  }
  EXPECT_EQ(spooler_->Query("lpstat -o"), "");
}

TEST_F(SpoolerPortTest, AJobWithoutABytePrintsNothing) {
  REQUIRE_TEST_SPOOLER(*spooler_);
  const auto out = spooler_->AddRawQueue("quiet");
  ASSERT_TRUE(spooler_->Admin("lpadmin -d quiet"));
  SpoolerPort port(library_, "");  // the default destination
  ASSERT_EQ(port.Open("BRAMBLER A.BAS"), 0);
  // Both form feeds fall on an empty sheet, so no document is started and Close cancels the job.
  ASSERT_EQ(SendAll(port, "\f\f"), 0);
  EXPECT_EQ(port.Close(), 0);
  ASSERT_TRUE(spooler_->WaitForQueue("quiet"));
  EXPECT_FALSE(std::filesystem::exists(out));
  // Matches the word with either a capital or a small first letter.
  EXPECT_NE(spooler_->JobEnds().find("anceled"), std::string::npos) << spooler_->JobEnds();
}

TEST_F(SpoolerPortTest, ASpoolerThatGoesAwayMidJobIsATimeOut) {
  REQUIRE_TEST_SPOOLER(*spooler_);
  ASSERT_FALSE(spooler_->AddRawQueue("going").empty());
  SpoolerPort port(library_, "going");
  ASSERT_EQ(port.Open("BRAMBLER A.BAS"), 0);
  const std::string block(SpoolerPort::kBuffer, 'X');
  // Exactly one buffer, so its last byte starts the document and the transfer is under way when
  // the spooler stops.
  ASSERT_EQ(SendAll(port, block), 0);
  spooler_->Stop();
  int status = 0;
  // The system may still accept some writes after the stop, so up to 64 blocks are tried.
  for (int i = 0; i < 64 && status == 0; ++i) status = SendAll(port, block);
  EXPECT_EQ(status, 24);
  EXPECT_EQ(port.Send('X'), 24);
  EXPECT_EQ(port.Close(), 0);  // reported once, at the byte that failed
}

// A stop signal ends a wait for a spooler that does not answer, long before
// the port would give up on it.
TEST_F(SpoolerPortTest, AStopSignalEndsAWaitForTheSpooler) {
  REQUIRE_TEST_SPOOLER(*spooler_);
  ASSERT_FALSE(spooler_->AddRawQueue("still").empty());
  SpoolerPort port(library_, "still", SpoolerPort::Named::kByUser, &signals_);
  ASSERT_EQ(port.Open("BRAMBLER A.BAS"), 0);
  const std::string block(SpoolerPort::kBuffer, 'X');
  ASSERT_EQ(SendAll(port, block), 0);
  spooler_->Freeze();
  std::thread stop([] {
    // Leaves time for the loop below to fill the socket and block.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ::kill(::getpid(), SIGTERM);
  });
  const auto start = std::chrono::steady_clock::now();
  int status = 0;
  // More than any socket holds, so that a write must wait.
  for (int i = 0; i < 4096 && status == 0; ++i) status = SendAll(port, block);
  const auto waited = std::chrono::steady_clock::now() - start;
  stop.join();
  spooler_->Thaw();
  EXPECT_EQ(status, 24);
  EXPECT_EQ(signals_.Caught(), SIGTERM);
  // Half of kWaitMs is five seconds, so the wait must have ended by the signal and not by the time
  // limit.
  EXPECT_LT(waited, std::chrono::milliseconds(SpoolerPort::kWaitMs / 2));
  EXPECT_EQ(port.Close(), 0);
}

}  // namespace
}  // namespace brambler
