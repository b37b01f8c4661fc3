/*
 * Runs tables of names through ReadChannelName and checks the kind first, then the fields that go
 * with it: drive, name and extension for a disk name, device and character count for a device. The
 * last test takes parsed names on to HostName.
 */
#include "run/channel_name.h"

#include <gtest/gtest.h>

#include <string>

namespace brambler {
namespace {

using Kind = ChannelName::Kind;

struct DiskCase {
  std::string text;
  char drive;
  const char* name;
  const char* extension;
};

// Letter case is kept in the name while the drive letter is raised, "SCRN" without a colon is a
// disk name, and "A.BCD\x01" passes because reading stops at the third extension character.
TEST(ChannelNameTest, ReadsDiskNamesIntoEightAndThree) {
  const DiskCase cases[] = {
      {"PROG.LST", 0, "PROG    ", "LST"},
      {"prog.Bas", 0, "prog    ", "Bas"},
      {"a:x", 'A', "x       ", "   "},
      {"Y:DATA.1", 'Y', "DATA    ", "1  "},
      {"PROG.", 0, "PROG    ", "   "},
      {"SCRN", 0, "SCRN    ", "   "},
      {"ABCDEFGH.LST", 0, "ABCDEFGH", "LST"},
      {"ABCDEFGHIJ", 0, "ABCDEFGH", "IJ "},
      {"ABCDEFGHIJKLMN", 0, "ABCDEFGH", "IJK"},
      {"ABCDEFGHIJK.X.Y", 0, "ABCDEFGH", "IJK"},
      {"A.BCDE", 0, "A       ", "BCD"},
      {"A.BCD\x01", 0, "A       ", "BCD"},
      {"MY FILE.T T", 0, "MY FILE ", "T T"},
      {std::string("b:\xE9T\xC9.\xFF", 7), 'B', "\xE9T\xC9     ", "\xFF  "},
  };
  for (const DiskCase& c : cases) {
    const ChannelName parsed = ReadChannelName(c.text);
    // A wrong kind ends the test here, as the fields below would mean nothing.
    ASSERT_EQ(parsed.kind, Kind::kDisk) << c.text;
    EXPECT_EQ(parsed.drive, c.drive) << c.text;
    EXPECT_EQ(parsed.name, c.name) << c.text;
    EXPECT_EQ(parsed.extension, c.extension) << c.text;
  }
}

// The rows fail at different points: a drive outside A to Y, an empty or dotted start, a second
// dot, a control byte, a slash, blanks alone, or a word before the colon that names no device,
// such as PRN. The row with a zero byte gives its length, or the string would end after PR.
TEST(ChannelNameTest, RefusesBadNames) {
  const std::string cases[] = {
      "",
      ":X",
      "Z:PROG",
      "z:PROG",
      "1:PROG",
      "@:PROG",
      "B:",
      "B:.LST",
      ".X",
      "A.B.C",
      "PROG..",
      "ABCDEFGHI.LST",
      "PRO\tG",
      "PROG.L\x1F",
      "AB:PROG",
      "PRN:",
      "LPT4:",
      "DIR/X.LST",
      "../PROG.LST",
      "A:B/C",
      "ABCDEFGHIJK/",
      std::string("PR\0G", 4),
      "    .LST",
      "   ",
  };
  for (const std::string& text : cases) {
    EXPECT_EQ(ReadChannelName(text).kind, Kind::kBad) << text;
  }
}

// The count covers only what stands behind the colon: 8 for "9600,N,8", 1 for "x".
TEST(ChannelNameTest, ReadsDeviceNamesInAnyCase) {
  struct Case {
    const char* text;
    DeviceName device;
    std::size_t after_colon;
  };
  const Case cases[] = {
      {"KYBD:", DeviceName::kKybd, 0}, {"scrn:", DeviceName::kScrn, 0},
      {"Cas1:", DeviceName::kCas1, 0}, {"com1:9600,N,8", DeviceName::kCom1, 8},
      {"COM2:", DeviceName::kCom2, 0}, {"lpt1:", DeviceName::kLpt1, 0},
      {"lPt2:", DeviceName::kLpt2, 0}, {"LPT3:x", DeviceName::kLpt3, 1},
  };
  for (const Case& c : cases) {
    const ChannelName parsed = ReadChannelName(c.text);
    ASSERT_EQ(parsed.kind, Kind::kDevice) << c.text;
    EXPECT_EQ(parsed.device, c.device) << c.text;
    EXPECT_EQ(parsed.after_colon, c.after_colon) << c.text;
  }
}

// "MY FILE .A " loses the blank before the dot and the one at the end but keeps the inner one.
TEST(ChannelNameTest, HostNameLeavesOutTheFillingBlanks) {
  EXPECT_EQ(ReadChannelName("prog.lst").HostName(), "prog.lst");
  EXPECT_EQ(ReadChannelName("B:PROG").HostName(), "PROG");
  EXPECT_EQ(ReadChannelName("PROG.").HostName(), "PROG");
  EXPECT_EQ(ReadChannelName("MY FILE .A ").HostName(), "MY FILE.A");
  EXPECT_EQ(ReadChannelName("ABCDEFGHIJKLMN").HostName(), "ABCDEFGH.IJK");
}

}  // namespace
}  // namespace brambler
