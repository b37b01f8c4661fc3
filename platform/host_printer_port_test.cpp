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

  static std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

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
    EXPECT_EQ(SendAll(port, "AB\r\n"), 0);
    EXPECT_EQ(Contents(path), "EARLIER\r\nAB\r\n");
    EXPECT_EQ(SendAll(port, "\fC"), 0);
    EXPECT_EQ(Contents(path), "EARLIER\r\nAB\r\n\f");
    EXPECT_EQ(port.Close(), 0);
    EXPECT_EQ(Contents(path), "EARLIER\r\nAB\r\n\fC");
    EXPECT_EQ(SendAll(port, "D"), 0);
  }
  EXPECT_EQ(Contents(path), "EARLIER\r\nAB\r\n\fCD");
}

TEST_F(HostPrinterPortTest, AMissingFileIsCreatedAtTheFirstByte) {
  std::string path = PathOf("new.txt");
  HostPrinterPort port(path);
  EXPECT_FALSE(fs::exists(path));
  EXPECT_EQ(SendAll(port, "X\r\n"), 0);
  EXPECT_EQ(Contents(path), "X\r\n");
}

TEST_F(HostPrinterPortTest, APathThatCannotBeOpenedIsADeviceFaultAtTheOpening) {
  HostPrinterPort port(PathOf("no-such-dir/printer.txt"));
  EXPECT_EQ(port.Open("BRAMBLER A.BAS"), 25);
  EXPECT_EQ(port.Send('A'), 25);
}

TEST_F(HostPrinterPortTest, AFullDeviceIsOutOfPaper) {
  HostPrinterPort port("/dev/full");
  EXPECT_EQ(port.Send('A'), 27);
}

TEST_F(HostPrinterPortTest, ANamedPipeWithoutAReaderIsNotReady) {
  std::string path = PathOf("spool");
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  HostPrinterPort port(path);
  EXPECT_EQ(port.Send('A'), 24);
  EXPECT_EQ(port.Send('A'), 24);
}

TEST_F(HostPrinterPortTest, ANamedPipeWithAReaderGetsTheBytes) {
  StopSignals signals;  // a reader that leaves must not kill the run
  std::string path = PathOf("spool");
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  int reader = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  HostPrinterPort port(path);
  EXPECT_EQ(SendAll(port, "HI\r\n"), 0);
  char buffer[16] = {};
  EXPECT_EQ(::read(reader, buffer, sizeof buffer), 4);
  EXPECT_STREQ(buffer, "HI\r\n");
  ::close(reader);
  EXPECT_EQ(SendAll(port, "GONE\r\n"), 25);
}

TEST_F(HostPrinterPortTest, PortsComeFromTheirPathsOrTheDevicesThatExist) {
  std::string configured = PathOf("lpt3.txt");
  std::ofstream(PathOf("lp1"));
  HostPrinterPorts ports({"", "", configured}, PathOf("lp"), "libcups-missing.so.2");
  // No lp0: port 1 is the spooler's default destination, here without a spooler.
  ASSERT_NE(ports.Port(1), nullptr);
  EXPECT_EQ(ports.Port(1)->Open("BRAMBLER A.BAS"), 68);
  ASSERT_NE(ports.Port(2), nullptr);
  ASSERT_NE(ports.Port(3), nullptr);
  EXPECT_EQ(ports.Port(3), ports.Port(3));
  EXPECT_EQ(ports.Port(0), nullptr);
  EXPECT_EQ(ports.Port(4), nullptr);
  EXPECT_EQ(ports.Port(3)->Send('\n'), 0);
  EXPECT_EQ(Contents(configured), "\n");
}

}  // namespace
}  // namespace brambler
