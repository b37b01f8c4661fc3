/*
 * Tests ChannelTable against fakes of the disk drives, the printer ports and the console, so that
 * a test can set a fault and look at what the fakes recorded. Small helpers run one call of the
 * table and turn a raised RunError into a value, a code with its location, which is compared with
 * the expected one; zeros stand for success. The fixture gives each test a fresh table and fresh
 * fakes. Within a test they are shared: open channels, added files and set faults carry over from
 * one step to the next, so the order of the steps matters.
 */
#include "run/channels.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/error_locations.h"
#include "platform/run_error.h"
#include "testing/fake_file_system.h"
#include "testing/fake_printer_port.h"
#include "testing/recording_target.h"

namespace brambler {
namespace {

constexpr int kSource = 1;
constexpr int kOutput = 3;

// The error an action raises and the place that raised it; {0, 0} for none.
struct Refusal {
  int code;
  int location;
  bool operator==(const Refusal&) const = default;
};

// googletest prints a failed comparison with this operator. It is found by argument-dependent
// lookup, so it has to stay in the namespace of Refusal.
std::ostream& operator<<(std::ostream& out, const Refusal& refusal) {
  return out << "error " << refusal.code << " in line " << refusal.location;
}

// Catches RunError alone; another exception type leaves the helper and fails the running test
// instead of passing for a refusal.
Refusal RefusalOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const RunError& error) {
    return {error.Code(), error.Location()};
  }
  return {0, 0};
}

int CodeOf(const std::function<void()>& action) { return RefusalOf(action).code; }

class ChannelTableTest : public ::testing::Test {
 protected:
  int Open(int channel, const std::string& name, ChannelMode mode) {
    return OpenRefusal(channel, name, mode).code;
  }
  Refusal OpenRefusal(int channel, const std::string& name, ChannelMode mode) {
    return RefusalOf([&] { channels_.OpenChannel(channel, name, mode); });
  }
  int Rename(const std::string& old_name, const std::string& new_name) {
    return RenameRefusal(old_name, new_name).code;
  }
  Refusal RenameRefusal(const std::string& old_name, const std::string& new_name) {
    return RefusalOf([&] { channels_.RenameFile(old_name, new_name); });
  }

  // channels_ keeps references to these three objects, so they have to be declared before it:
  // members are built in this order and destroyed in reverse, and the table must not outlive what
  // it refers to.
  FakeFileSystem files_;
  // Two ports exist, LPT1: and LPT2:, which is why the tests take LPT3: for an absent one.
  FakePrinterPorts ports_{2};
  RecordingTarget console_;
  ChannelTable channels_{files_, ports_, console_};
};

struct OpenCase {
  std::string name;
  Refusal refusal;
};

TEST_F(ChannelTableTest, OpeningForOutputRaisesTheCodesOfItsTable) {
  // The serial cases pin a length limit: 64 characters after the colon still reach the
  // absent-device error, while 65 raise a bad file name. CAS1: has no such limit here, so 65
  // characters after it give the absent-device error as well.
  const OpenCase cases[] = {
      {"KYBD:", {errors::kBadFileMode, locations::kOpenKeyboardForOutput}},
      {"kybd:", {errors::kBadFileMode, locations::kOpenKeyboardForOutput}},
      {"COM1:", {errors::kDeviceUnavailable, locations::kOpenAbsentDevice}},
      {"com2:9600,N,8,1", {errors::kDeviceUnavailable, locations::kOpenAbsentDevice}},
      {"COM1:" + std::string(64, 'x'), {errors::kDeviceUnavailable, locations::kOpenAbsentDevice}},
      {"COM2:" + std::string(65, 'x'), {errors::kBadFileName, locations::kOpenSerialOptions}},
      {"CAS1:", {errors::kDeviceUnavailable, locations::kOpenAbsentDevice}},
      {"CAS1:" + std::string(65, 'x'), {errors::kDeviceUnavailable, locations::kOpenAbsentDevice}},
      {"LPT3:", {errors::kDeviceUnavailable, locations::kOpenAbsentPrinterPort}},
      {".X", {errors::kBadFileNumber, locations::kOpenBadName}},
      {"", {errors::kBadFileNumber, locations::kOpenBadName}},
      {":X", {errors::kBadFileNumber, locations::kOpenBadName}},
      {"Z:OUT", {errors::kBadFileNumber, locations::kOpenBadName}},
      {"AB:OUT", {errors::kBadFileNumber, locations::kOpenBadName}},
      {"A.B.C", {errors::kBadFileNumber, locations::kOpenBadName}},
      {"ABCDEFGHI.LST", {errors::kBadFileNumber, locations::kOpenBadName}},
      {"B:OUT.LST", {errors::kDiskNotReady, locations::kOpenCreate}},
  };
  for (const OpenCase& c : cases) {
    EXPECT_EQ(OpenRefusal(kOutput, c.name, ChannelMode::kOutput), c.refusal) << c.name;
    EXPECT_FALSE(channels_.IsOpen(kOutput)) << c.name;
  }
  EXPECT_TRUE(files_.Created().empty());
}

TEST_F(ChannelTableTest, DiskFaultsOfTheOpeningAreRaised) {
  // A fault given to FailOpenings stays in force until the next setting, so one call serves both
  // the output and the input opening; the 0 after the loop lifts it.
  for (const int code : {errors::kDiskFull, errors::kTooManyFiles, errors::kDiskWriteProtect,
                         errors::kDiskNotReady, errors::kDiskMediaError}) {
    files_.FailOpenings(code);
    EXPECT_EQ(Open(kOutput, "OUT.LST", ChannelMode::kOutput), code);
    EXPECT_EQ(Open(kSource, "PROG.LST", ChannelMode::kInput), code);
  }
  files_.FailOpenings(0);
  files_.AddFile(0, "PROG.LST", "10 A\r\n");
  // The file can be found here and the fault lies in its data, yet OpenChannel itself raises it:
  // opening for input already reads from the file, and a failure there must leave no open channel
  // behind.
  files_.FailData(errors::kDiskMediaError);
  EXPECT_EQ(Open(kSource, "PROG.LST", ChannelMode::kInput), errors::kDiskMediaError);
  EXPECT_FALSE(channels_.IsOpen(kSource));
}

TEST_F(ChannelTableTest, OpeningForInputNeedsAnExistingDiskFile) {
  // A device name is recognised before what follows it is judged: "LPT1:.LST" is refused as a
  // device, while ".LST" is a bad name. Drive B has not been added, so it is not ready, which
  // differs from a file missing on a drive that exists.
  const OpenCase cases[] = {
      {"NONE.LST", {errors::kFileNotFound, locations::kOpenInputFile}},
      {"B:PROG.LST", {errors::kDiskNotReady, locations::kOpenInputFile}},
      {"SCRN:", {errors::kBadFileMode, locations::kOpenDeviceForInput}},
      {"LPT1:", {errors::kBadFileMode, locations::kOpenDeviceForInput}},
      {"KYBD:", {errors::kBadFileMode, locations::kOpenDeviceForInput}},
      {"COM1:", {errors::kDeviceUnavailable, locations::kOpenAbsentDevice}},
      {".LST", {errors::kBadFileNumber, locations::kOpenBadName}},
      {"LPT1:.LST", {errors::kBadFileMode, locations::kOpenDeviceForInput}},
  };
  for (const OpenCase& c : cases) {
    EXPECT_EQ(OpenRefusal(kSource, c.name, ChannelMode::kInput), c.refusal) << c.name;
  }
  // The last byte is the end-of-file mark. After the second line it is still left in the file, yet
  // EndOfInput must be true.
  files_.AddFile(0, "PROG.LST", "10 A\r\n20 B\r\n\x1A");
  ASSERT_EQ(Open(kSource, "prog.lst", ChannelMode::kInput), 0);
  SourceReader& reader = channels_.Reader(kSource);
  EXPECT_EQ(reader.ReadSourceLine(), "10 A");
  EXPECT_EQ(reader.ReadSourceLine(), "20 B");
  EXPECT_TRUE(reader.EndOfInput());
}

TEST_F(ChannelTableTest, AnOpenChannelIsRefusedAfterTheNameIsRead) {
  ASSERT_EQ(Open(kOutput, "SCRN:", ChannelMode::kOutput), 0);
  EXPECT_EQ(OpenRefusal(kOutput, "LPT1:", ChannelMode::kOutput),
            (Refusal{errors::kFileAlreadyOpen, locations::kOpenAlreadyOpen}));
  EXPECT_EQ(Open(kOutput, ".BAD", ChannelMode::kOutput), errors::kBadFileNumber);
  EXPECT_EQ(Open(kOutput, "OUT.LST", ChannelMode::kOutput), errors::kFileAlreadyOpen);
  // The open channel must be noticed before the disk is touched; otherwise a refused opening could
  // already have replaced an existing OUT.LST.
  EXPECT_TRUE(files_.Created().empty());
  EXPECT_EQ(OpenRefusal(0, "SCRN:", ChannelMode::kOutput),
            (Refusal{errors::kBadFileNumber, locations::kChannelOutOfRange}));
  EXPECT_EQ(Open(ChannelTable::kHighestChannel + 1, "SCRN:", ChannelMode::kOutput),
            errors::kBadFileNumber);
}

TEST_F(ChannelTableTest, DevicesGiveTheirTargets) {
  ASSERT_EQ(Open(kOutput, "scrn:", ChannelMode::kOutput), 0);
  EXPECT_EQ(&channels_.Output(kOutput), &console_);
  channels_.CloseChannel(kOutput);

  ASSERT_EQ(Open(kOutput, "lpt2:", ChannelMode::kOutput), 0);
  PrintTarget& printer = channels_.Output(kOutput);
  printer.WriteChars("AB");
  EXPECT_EQ(ports_.At(2).Sent(), "AB");
  channels_.CloseChannel(kOutput);
  EXPECT_EQ(ports_.At(2).Sent(), "AB");

  ASSERT_EQ(Open(kOutput, "LPT2:", ChannelMode::kOutput), 0);
  // The printer's target outlives the channel: reopening gives the same object with the print
  // position it had. Columns count from 1, so the two characters of "AB" leave it at column 3.
  EXPECT_EQ(&channels_.Output(kOutput), &printer);
  EXPECT_EQ(channels_.Output(kOutput).CurrentColumn(), 3);
}

// Each channel on a printer is one job: started at the opening with its
// title, ended at the closing, also by CloseAll; a port that refuses the job
// fails the opening and leaves the channel closed.
TEST_F(ChannelTableTest, APrinterChannelIsOneJobOfThePort) {
  ASSERT_EQ(CodeOf([&] {
              channels_.OpenChannel(kOutput, "LPT1:", ChannelMode::kOutput, "BRAMBLER A.BAS");
            }),
            0);
  EXPECT_EQ(ports_.At(1).Titles(), std::vector<std::string>{"BRAMBLER A.BAS"});
  EXPECT_EQ(ports_.At(1).Closes(), 0);
  channels_.CloseAll();
  EXPECT_EQ(ports_.At(1).Closes(), 1);
  channels_.CloseAll();
  EXPECT_EQ(ports_.At(1).Closes(), 1);

  ports_.At(2).FailOpen(errors::kDeviceTimeout);
  EXPECT_EQ(OpenRefusal(kOutput, "LPT2:", ChannelMode::kOutput),
            (Refusal{errors::kDeviceTimeout, locations::kOpenPrinterPort}));
  EXPECT_FALSE(channels_.IsOpen(kOutput));
  channels_.CloseAll();
  EXPECT_EQ(ports_.At(2).Closes(), 0);
}

TEST_F(ChannelTableTest, ADiskDestinationReplacesTheFileOfThatName) {
  // The directory holds the name in small letters and the opening uses capitals. The old entry
  // must be found regardless of case and removed, or the drive would list two files for one name.
  files_.AddFile(0, "out.lst", "old contents");
  ASSERT_EQ(Open(kOutput, "OUT.LST", ChannelMode::kOutput), 0);
  EXPECT_EQ(files_.Removed(), std::vector<std::string>{"out.lst"});
  EXPECT_EQ(files_.Created(), std::vector<std::string>{"OUT.LST"});
  channels_.Output(kOutput).WriteChars("hi");
  channels_.CloseChannel(kOutput);
  EXPECT_FALSE(channels_.IsOpen(kOutput));
  std::string expected = "hi\x1A";
  // The two characters and the end-of-file mark make 3 bytes; 125 zero bytes fill them up to 128.
  expected.resize(128, '\0');
  EXPECT_EQ(files_.Contents(0, "OUT.LST"), expected);
  EXPECT_EQ(files_.Names(0), std::vector<std::string>{"OUT.LST"});
}

TEST_F(ChannelTableTest, OutputAndReaderCheckTheChannelAndItsMode) {
  files_.AddFile(0, "PROG.LST", "10 A\r\n");
  EXPECT_EQ(RefusalOf([&] { channels_.Output(kOutput); }),
            (Refusal{errors::kBadFileNumber, locations::kOutputNotOpen}));
  EXPECT_EQ(RefusalOf([&] { channels_.Reader(kSource); }),
            (Refusal{errors::kBadFileNumber, locations::kReaderNotOpen}));
  ASSERT_EQ(Open(kSource, "PROG.LST", ChannelMode::kInput), 0);
  ASSERT_EQ(Open(kOutput, "SCRN:", ChannelMode::kOutput), 0);
  EXPECT_EQ(RefusalOf([&] { channels_.Output(kSource); }),
            (Refusal{errors::kBadFileMode, locations::kOutputOpenForInput}));
  EXPECT_EQ(RefusalOf([&] { channels_.Reader(kOutput); }),
            (Refusal{errors::kBadFileMode, locations::kReaderOpenForOutput}));
  channels_.CloseChannel(kSource);
  channels_.CloseChannel(kSource);
  EXPECT_EQ(Open(kSource, "PROG.LST", ChannelMode::kInput), 0);
}

TEST_F(ChannelTableTest, CloseAllClosesEveryChannelAndRaisesTheFirstFailure) {
  files_.AddFile(0, "PROG.LST", "10 A\r\n");
  ASSERT_EQ(Open(kSource, "PROG.LST", ChannelMode::kInput), 0);
  ASSERT_EQ(Open(2, "ONE.LST", ChannelMode::kOutput), 0);
  ASSERT_EQ(Open(kOutput, "TWO.LST", ChannelMode::kOutput), 0);
  // Set after the openings, so that it strikes when CloseAll completes the two output files. A
  // failure must not end the closing early: the other channels are closed as well before the error
  // reaches the caller.
  files_.FailData(errors::kDiskFull);
  EXPECT_EQ(CodeOf([&] { channels_.CloseAll(); }), errors::kDiskFull);
  for (const int channel : {kSource, 2, kOutput}) EXPECT_FALSE(channels_.IsOpen(channel));
  EXPECT_EQ(CodeOf([&] { channels_.CloseAll(); }), 0);
}

TEST_F(ChannelTableTest, RenameFileMakesItsTestsInOrder) {
  files_.AddFile(0, "PROG.LST", "");
  files_.AddDrive('B');
  struct Case {
    const char* old_name;
    const char* new_name;
    Refusal refusal;
  };
  // Rows with two faults fix the order of the tests: the form of the old name, the search for the
  // old file, the form of the new name, the search for the new one. With NONE.LST and .X the
  // missing old file is reported, not the bad new name.
  const Case cases[] = {
      {"PROG.LST", "PROG.LST", {errors::kFileAlreadyExists, locations::kRenameNewExists}},
      {"prog.lst", "prog.lst", {errors::kFileAlreadyExists, locations::kRenameNewExists}},
      {"NONE.LST", "NONE.LST", {errors::kFileNotFound, locations::kRenameOldFind}},
      {"B:PROG.LST", "B:PROG.LST", {errors::kFileNotFound, locations::kRenameOldFind}},
      {"C:PROG.LST", "C:PROG.LST", {errors::kDiskNotReady, locations::kRenameOldFind}},
      {".X", ".X", {errors::kBadFileName, locations::kRenameOldBad}},
      {"SCRN:", "SCRN:", {errors::kBadFileName, locations::kRenameOldBad}},
      {"SCRN:.LST", "SCRN:.LST", {errors::kBadFileName, locations::kRenameOldBad}},
      {"B:.LST", "B:.LST", {errors::kBadFileName, locations::kRenameOldBad}},
      {"ABCDEFGHI.LST", "NONE.LST", {errors::kBadFileName, locations::kRenameOldBad}},
      {"NONE.LST", ".X", {errors::kFileNotFound, locations::kRenameOldFind}},
      {"PROG.LST", ".X", {errors::kBadFileName, locations::kRenameNewBad}},
      {"PROG.LST", "LPT1:", {errors::kBadFileName, locations::kRenameNewBad}},
      {"PROG.LST", "C:NEW.LST", {errors::kDiskNotReady, locations::kRenameNewFind}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RenameRefusal(c.old_name, c.new_name), c.refusal) << c.old_name << " " << c.new_name;
  }
  EXPECT_EQ(files_.Names(0), std::vector<std::string>{"PROG.LST"});
  for (const int code :
       {errors::kDiskWriteProtect, errors::kDiskNotReady, errors::kDiskMediaError}) {
    files_.FailOpenings(code);
    EXPECT_EQ(Rename("PROG.LST", "PROG.LST"), code);
  }
}

TEST_F(ChannelTableTest, RenameFileGivesANewName) {
  files_.AddFile(0, "OLD.LST", "x");
  EXPECT_EQ(Rename("old.lst", "NEW.LST"), 0);
  EXPECT_EQ(files_.Names(0), std::vector<std::string>{"NEW.LST"});
}

TEST_F(ChannelTableTest, IsSameFileComparesExistingDiskFiles) {
  files_.AddFile(0, "PROG.LST", "a");
  files_.AddFile(0, "OTHER.LST", "b");
  EXPECT_TRUE(channels_.IsSameFile("PROG.LST", "prog.lst"));
  EXPECT_FALSE(channels_.IsSameFile("PROG.LST", "OTHER.LST"));
  EXPECT_FALSE(channels_.IsSameFile("PROG.LST", "NONE.LST"));
  // Equal names alone are not enough: with no such file there is nothing that the output could
  // destroy.
  EXPECT_FALSE(channels_.IsSameFile("NONE.LST", "NONE.LST"));
  EXPECT_FALSE(channels_.IsSameFile("SCRN:", "SCRN:"));
  // A bad input name gives false here, where FileExists would raise an error.
  EXPECT_FALSE(channels_.IsSameFile("PROG.LST", ".X"));
}

TEST_F(ChannelTableTest, APrinterPortThatIsAFileIsKnownByItsIdentity) {
  files_.AddFile(0, "PROG.LST", "a");
  files_.AddFile(0, "OTHER.LST", "b");
  FileIdentity program;
  ASSERT_EQ(files_.Find(0, "PROG.LST", &program), 0);
  // The port now writes into the file that is PROG.LST, so a device name and a disk name reach one
  // file although the names have nothing in common.
  ports_.At(1).WriteInto(program);
  EXPECT_TRUE(channels_.IsSameFile("LPT1:", "PROG.LST"));
  EXPECT_TRUE(channels_.IsSameFile("lpt1:", "prog.lst"));
  EXPECT_FALSE(channels_.IsSameFile("LPT1:", "OTHER.LST"));
  EXPECT_FALSE(channels_.IsSameFile("LPT2:", "PROG.LST"));
  EXPECT_FALSE(channels_.IsSameFile("LPT3:", "PROG.LST"));
}

}  // namespace
}  // namespace brambler
