/*
 * Checks how HostPrinterPort treats plain files, named pipes and a full device, and how
 * HostPrinterPorts picks a port for a number. Paths lie in a temporary folder, apart from
 * /dev/full. What matters throughout is when something happens: when the path is opened, when
 * buffered bytes reach it, and which call reports a failure.
 */
#include "platform/host_printer_port.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/host_printer_ports.h"
#include "platform/run_error.h"
#include "platform/stop_signals.h"

namespace brambler {
namespace {

namespace fs = std::filesystem;

class HostPrinterPortTest : public testing::Test {
 protected:
  HostPrinterPortTest() {
    std::string pattern = (fs::temp_directory_path() / "printer-XXXXXX").string();
    dir_ = ::mkdtemp(pattern.data());
  }
  ~HostPrinterPortTest() override { fs::remove_all(dir_); }

  std::string PathOf(const char* name) const { return (dir_ / name).string(); }

  // Reads the file through a stream of its own, so it sees just the bytes the port has already
  // flushed.
  static std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // Stops at the first byte that fails. For a pipe or a file that can be the byte that triggers
  // the flush, not the one that could not be written.
  static int SendAll(PrinterPort& port, std::string_view bytes) {
    for (char c : bytes) {
      if (int status = port.Send(static_cast<std::uint8_t>(c)); status != 0) return status;
    }
    return 0;
  }

  fs::path dir_;
};

TEST_F(HostPrinterPortTest, APlainFileReceivesTheBytesAppendedLineByLine) {
  std::string path = PathOf("printer.txt");
  std::ofstream(path) << "EARLIER\r\n";
  {
    HostPrinterPort port(path);
    // A, B and the carriage return wait in the buffer; the line feed writes all four bytes at
    // once.
    EXPECT_EQ(SendAll(port, "AB\r\n"), 0);
    EXPECT_EQ(Contents(path), "EARLIER\r\nAB\r\n");
    // The form feed is flushed on its own, while C stays in the buffer until Close.
    EXPECT_EQ(SendAll(port, "\fC"), 0);
    EXPECT_EQ(Contents(path), "EARLIER\r\nAB\r\n\f");
    EXPECT_EQ(port.Close(), 0);
    EXPECT_EQ(Contents(path), "EARLIER\r\nAB\r\n\fC");
    // Close flushes but keeps the descriptor open, so the port still accepts D, which the
    // destructor writes at the end of the block.
    EXPECT_EQ(SendAll(port, "D"), 0);
  }
  EXPECT_EQ(Contents(path), "EARLIER\r\nAB\r\n\fCD");
}

TEST_F(HostPrinterPortTest, AMissingFileIsCreatedWhenThePortIsOpened) {
  std::string path = PathOf("new.txt");
  HostPrinterPort port(path);
  // Constructing a port does not touch the path; the file appears with Open.
  EXPECT_FALSE(fs::exists(path));
  EXPECT_EQ(port.Open("BRAMBLER A.BAS"), 0);
  EXPECT_TRUE(fs::exists(path));
  EXPECT_EQ(SendAll(port, "X\r\n"), 0);
  EXPECT_EQ(Contents(path), "X\r\n");
}

// What cannot be reached refuses the opening; a printer that is there but not
// ready (a pipe nobody has opened) shows only at the first byte.
TEST_F(HostPrinterPortTest, OpeningRefusesOnlyAPathThatCannotBeReached) {
  ASSERT_EQ(::mkfifo(PathOf("spool").c_str(), 0600), 0);
  fs::create_directory(PathOf("folder"));
  struct Case {
    std::string path;
    int opening;
    int first_byte;
  };
  // In the first two cases the first byte tries the open again and reports its errno as a device
  // fault. The unread pipe fails with ENXIO, which Open lets pass and Send reports as a timeout.
  // /dev/full opens normally and fails at the write.
  const Case cases[] = {
      {PathOf("no-such-dir/printer.txt"), errors::kDeviceUnavailable, errors::kDeviceFault},
      {PathOf("folder"), errors::kDeviceUnavailable, errors::kDeviceFault},
      {PathOf("spool"), 0, errors::kDeviceTimeout},
      {"/dev/full", 0, errors::kOutOfPaper},
  };
  for (const Case& c : cases) {
    HostPrinterPort port(c.path);
    EXPECT_EQ(port.Open("BRAMBLER A.BAS"), c.opening) << c.path;
    EXPECT_EQ(port.Send('A'), c.first_byte) << c.path;
  }
}

TEST_F(HostPrinterPortTest, APortKnowsTheFileItWritesInto) {
  std::string path = PathOf("printer.txt");
  std::ofstream(path) << "x";
  fs::create_symlink(path, PathOf("link"));
  struct stat file {};
  ASSERT_EQ(::stat(path.c_str(), &file), 0);
  const FileIdentity expected{file.st_dev, file.st_ino};
  // HostFile asks by path, so it answers for a port that was never opened, and it follows a link
  // to the file behind it.
  EXPECT_EQ(HostPrinterPort(path).HostFile(), expected);
  EXPECT_EQ(HostPrinterPort(PathOf("link")).HostFile(), expected);
  EXPECT_EQ(HostPrinterPort(PathOf("none")).HostFile(), std::nullopt);
}

TEST_F(HostPrinterPortTest, AFullDeviceIsOutOfPaper) {
  HostPrinterPort port("/dev/full");
  // Send opens the path itself when Open was not called. A device is written byte by byte, so one
  // byte is enough to meet the error.
  EXPECT_EQ(port.Send('A'), errors::kOutOfPaper);
}

TEST_F(HostPrinterPortTest, ANamedPipeWithoutAReaderIsNotReady) {
  std::string path = PathOf("spool");
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  HostPrinterPort port(path);
  EXPECT_EQ(port.Send('A'), errors::kDeviceTimeout);
  // The failed open leaves the port without a descriptor, so the second byte tries again and gets
  // the same answer.
  EXPECT_EQ(port.Send('A'), errors::kDeviceTimeout);
}

TEST_F(HostPrinterPortTest, ANamedPipeWithAReaderGetsTheBytes) {
  StopSignals signals;  // a reader that leaves must not kill the run
  std::string path = PathOf("spool");
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  // The reader must be there before the first Send, or the port's open fails. Its own O_NONBLOCK
  // keeps this open from waiting for a writer.
  int reader = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  HostPrinterPort port(path);
  EXPECT_EQ(SendAll(port, "HI\r\n"), 0);
  // The zeroed buffer ends the four bytes read as a string for the comparison below.
  char buffer[16] = {};
  EXPECT_EQ(::read(reader, buffer, sizeof buffer), 4);
  EXPECT_STREQ(buffer, "HI\r\n");
  ::close(reader);
  // The bytes before the line feed are merely buffered and succeed; the flush at the line feed
  // meets the closed pipe and returns the fault.
  EXPECT_EQ(SendAll(port, "GONE\r\n"), errors::kDeviceFault);
}

TEST_F(HostPrinterPortTest, PortsComeFromTheirPathsOrTheDevicesThatExist) {
  std::string configured = PathOf("lpt3.txt");
  // The device names count from 0, so lp1 serves port 2. A plain file is enough to make it exist.
  std::ofstream(PathOf("lp1"));
  HostPrinterPorts ports({"", "", configured}, PathOf("lp"), "libcups-missing.so.2");
  // No lp0: port 1 is the spooler's default destination, here without a spooler.
  ASSERT_NE(ports.Port(1), nullptr);
  EXPECT_EQ(ports.Port(1)->Open("BRAMBLER A.BAS"), errors::kDeviceUnavailable);
  ASSERT_NE(ports.Port(2), nullptr);
  ASSERT_NE(ports.Port(3), nullptr);
  // Asking again must return the same object, because a port holds an open descriptor and perhaps
  // an unfinished line.
  EXPECT_EQ(ports.Port(3), ports.Port(3));
  EXPECT_EQ(ports.Port(0), nullptr);
  EXPECT_EQ(ports.Port(4), nullptr);
  // A single line feed is flushed at once, so the file can be checked without closing the port.
  EXPECT_EQ(ports.Port(3)->Send('\n'), 0);
  EXPECT_EQ(Contents(configured), "\n");
}

}  // namespace
}  // namespace brambler
