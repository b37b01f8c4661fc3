/*
 * Runs HostFileSystem against a real temporary folder and checks the returned codes together with
 * what is left on disk. The tests lay out files, links, folders or a pipe with helpers that bypass
 * the class, call it by drive letter, then read the folder back the same way. Letters B and C lead
 * to that one folder, D to a folder that does not exist, and other letters to nothing. The
 * spelling tests need a host folder that tells upper from lower case.
 */
#include "platform/host_file_system.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>

#include "platform/run_error.h"

namespace brambler {
namespace {

namespace fs = std::filesystem;

class HostFileSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the six X characters, so it needs a writable string, and
    // folder_ may take the path only afterwards.
    std::string pattern = (fs::temp_directory_path() / "drive-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
  }
  void TearDown() override { fs::remove_all(folder_); }

  // The temporary stream closes at the end of the statement, so the bytes are in the file before
  // the next call looks at it.
  void Write(const std::string& name, const std::string& bytes) {
    std::ofstream(folder_ / name, std::ios::binary) << bytes;
  }
  // A file that cannot be opened reads as an empty string, just like an empty file.
  std::string Read(const std::string& name) {
    std::ifstream in(folder_ / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Lists links by their own names, dangling ones too. Comparing the whole set therefore also
  // shows a spare file that Create left behind.
  std::set<std::string> Names() {
    std::set<std::string> names;
    for (const auto& item : fs::directory_iterator(folder_)) {
      names.insert(item.path().filename().string());
    }
    return names;
  }
  std::string ReadAll(char drive, const std::string& name) {
    std::unique_ptr<InputFile> file;
    EXPECT_EQ(files_.OpenInput(drive, name, &file), 0);
    // EXPECT_EQ does not end the function, so a failed opening must be caught here before file is
    // used.
    if (!file) return "";
    std::string bytes;
    std::uint8_t buffer[128];
    // A negative result ends the loop as zero does, so a read error shows up as missing bytes.
    for (long got; (got = file->Read(buffer, sizeof buffer)) > 0;) {
      bytes.append(reinterpret_cast<char*>(buffer), static_cast<std::size_t>(got));
    }
    return bytes;
  }

  fs::path folder_;
  // The lookup captures this and reads folder_ when it is called. That is why files_ can be built
  // before SetUp has chosen the folder.
  HostFileSystem files_{[this](char letter) -> std::optional<std::string> {
    if (letter == 'B' || letter == 'C') return folder_.string();
    if (letter == 'D') return (folder_ / "absent").string();
    return std::nullopt;
  }};
};

TEST_F(HostFileSystemTest, MatchesWithoutRegardToCasePreferringTheExactSpelling) {
  Write("prog.lst", "lower");
  Write("Prog.lst", "mixed");
  Write("PROG.LST", "upper");
  Write("other.bas", "other");
  struct Case {
    const char* asked;
    const char* contents;
  };
  // The first three names exist as typed and are taken without a listing. pROG.LST does not, so
  // three candidates of equal length go to PickFileName, and the upper-case one is expected.
  const Case cases[] = {
      {"prog.lst", "lower"}, {"Prog.lst", "mixed"},  {"PROG.LST", "upper"},
      {"pROG.LST", "upper"}, {"OTHER.BAS", "other"},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadAll('B', c.asked), c.contents) << c.asked;
}

TEST_F(HostFileSystemTest, ReportsMissingFilesAndDrivesWithTheirCodes) {
  fs::create_directory(folder_ / "DIR.LST");
  EXPECT_EQ(files_.Find('B', "NONE.LST", nullptr), errors::kFileNotFound);
  EXPECT_EQ(files_.Find('B', "DIR.LST", nullptr), errors::kFileNotFound);
  // E has no folder at all, while D has one that opendir cannot find. Both end as a drive that is
  // not ready.
  EXPECT_EQ(files_.Find('E', "PROG.LST", nullptr), errors::kDiskNotReady);
  EXPECT_EQ(files_.Find('D', "PROG.LST", nullptr), errors::kDiskNotReady);
  std::unique_ptr<OutputFile> out;
  EXPECT_EQ(files_.Create('E', "NEW.LST", &out), errors::kDiskNotReady);
  EXPECT_EQ(files_.Create('D', "NEW.LST", &out), errors::kDiskNotReady);
  // Match passes over the folder because it is not a regular file, so Create goes on to its
  // exclusive open, which fails on the existing name.
  EXPECT_EQ(files_.Create('B', "DIR.LST", &out), errors::kTooManyFiles);
  EXPECT_EQ(out, nullptr);
}

TEST_F(HostFileSystemTest, CreateReplacesTheMatchingFileUnderTheNameAsTyped) {
  // The old contents are longer than the three new bytes, so a file overwritten without being
  // emptied would leave a tail that the last check sees.
  Write("report.txt", "old contents that are longer");
  std::unique_ptr<OutputFile> out;
  ASSERT_EQ(files_.Create('B', "REPORT.TXT", &out), 0);
  const std::uint8_t bytes[] = {'n', 'e', 'w'};
  EXPECT_EQ(out->Write(bytes, sizeof bytes), 0);
  EXPECT_EQ(out->Close(), 0);
  EXPECT_EQ(Names(), (std::set<std::string>{"REPORT.TXT"}));
  EXPECT_EQ(Read("REPORT.TXT"), "new");
}

// Match follows the link to a regular file and finds the exact spelling, so Create takes the
// Replace path. Its rename puts the new file over the link itself and leaves the target alone.
TEST_F(HostFileSystemTest, CreateDoesNotWriteThroughALinkOfTheSameName) {
  Write("target", "kept");
  fs::create_symlink(folder_ / "target", folder_ / "OUT.LST");
  std::unique_ptr<OutputFile> out;
  ASSERT_EQ(files_.Create('B', "OUT.LST", &out), 0);
  const std::uint8_t byte = 'x';
  EXPECT_EQ(out->Write(&byte, 1), 0);
  EXPECT_EQ(out->Close(), 0);
  EXPECT_EQ(Read("target"), "kept");
  EXPECT_FALSE(fs::is_symlink(folder_ / "OUT.LST"));
}

// A destination that cannot be created leaves every file as it was.
TEST_F(HostFileSystemTest, ACreationThatFailsRemovesNothing) {
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> obstacle;  // under the name as typed, out.txt
    int code;
  };
  const Case cases[] = {
      {"a folder", [](const fs::path& at) { fs::create_directory(at); }, errors::kTooManyFiles},
      {"a dangling link", [](const fs::path& at) { fs::create_symlink("nowhere", at); },
       errors::kTooManyFiles},
  };
  for (const Case& c : cases) {
    Write("OUT.TXT", "kept");
    // The obstacle is not a regular file, so Match settles on OUT.TXT instead. The exclusive open
    // of out.txt then fails, even on a dangling link, and the unlink of OUT.TXT is not reached.
    c.obstacle(folder_ / "out.txt");
    std::unique_ptr<OutputFile> out;
    EXPECT_EQ(files_.Create('B', "out.txt", &out), c.code) << c.what;
    EXPECT_EQ(out, nullptr) << c.what;
    EXPECT_EQ(Read("OUT.TXT"), "kept") << c.what;
    EXPECT_EQ(Names(), (std::set<std::string>{"OUT.TXT", "out.txt"})) << c.what;
    // Removes the empty folder or the link itself, so that the next case can put its own obstacle
    // there.
    fs::remove(folder_ / "out.txt");
  }
}

// Create itself unlinks OUT.TXT, after out.txt is open. The old name is gone even though nothing
// is written before Close.
TEST_F(HostFileSystemTest, ANewSpellingReplacesTheOldFileOnceItStands) {
  Write("OUT.TXT", "old");
  std::unique_ptr<OutputFile> out;
  ASSERT_EQ(files_.Create('B', "out.txt", &out), 0);
  EXPECT_EQ(out->Close(), 0);
  EXPECT_EQ(Names(), (std::set<std::string>{"out.txt"}));
}

// Mode 0444 protects a file also from root, who may write anything.
TEST_F(HostFileSystemTest, AProtectedFileIsRefusedAndKept) {
  Write("RO.TXT", "protected");
  fs::permissions(folder_ / "RO.TXT",
                  fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  // One spelling matches directly and the other through the listing; both must meet the protection
  // check before anything is created.
  for (const char* name : {"RO.TXT", "ro.txt"}) {
    std::unique_ptr<OutputFile> out;
    EXPECT_EQ(files_.Create('B', name, &out), errors::kDiskWriteProtect) << name;
    EXPECT_EQ(out, nullptr) << name;
  }
  EXPECT_EQ(Read("RO.TXT"), "protected");
  EXPECT_EQ(Names(), (std::set<std::string>{"RO.TXT"}));
}

// The link passes the length test with 8 characters, then stat fails on it and sets errno. Match
// clears errno before each readdir, so that failure is not taken for a broken listing. All three
// names asked for are 8 long as well, so none of them avoids the link.
TEST_F(HostFileSystemTest, AnEntryThatCannotBeReachedIsSkipped) {
  Write("PROG.BAS", "10 END");
  fs::create_symlink("nowhere", folder_ / ".#PROG.B");  // as long as PROG.BAS
  FileIdentity identity;
  EXPECT_EQ(files_.Find('B', "prog.bas", &identity), 0);
  EXPECT_EQ(files_.Find('B', "NONE.BAS", &identity), errors::kFileNotFound);
  std::unique_ptr<OutputFile> out;
  EXPECT_EQ(files_.Create('B', "OTHER.BA", &out), 0);
}

// B and C name the same folder, so equal identities must come from the file and not from the drive
// letter or the spelling asked for.
TEST_F(HostFileSystemTest, IdentityTellsTheSameFileThroughTwoDrives) {
  Write("A.LST", "a");
  Write("B.LST", "b");
  FileIdentity first, again, other;
  ASSERT_EQ(files_.Find('B', "a.lst", &first), 0);
  ASSERT_EQ(files_.Find('C', "A.LST", &again), 0);
  ASSERT_EQ(files_.Find('C', "B.LST", &other), 0);
  EXPECT_EQ(first, again);
  EXPECT_NE(first, other);
}

TEST_F(HostFileSystemTest, RenameGivesTheMatchedFileTheNewName) {
  Write("old.lst", "data");
  EXPECT_EQ(files_.Rename('B', "OLD.LST", "NEW.LST"), 0);
  EXPECT_EQ(Names(), (std::set<std::string>{"NEW.LST"}));
  // The old name no longer matches anything, so the second call fails in Match and NEW.LST is not
  // touched.
  EXPECT_EQ(files_.Rename('B', "OLD.LST", "NEW.LST"), errors::kFileNotFound);
}

TEST_F(HostFileSystemTest, TheCurrentDriveIsTheCurrentFolder) {
  Write("HERE.LST", "here");
  const fs::path before = fs::current_path();
  // The current folder belongs to the whole process. It is put back before the check, and before
  // TearDown deletes the folder.
  fs::current_path(folder_);
  const int found = files_.Find(0, "here.lst", nullptr);
  fs::current_path(before);
  EXPECT_EQ(found, 0);
}

// A pipe is no regular file, so Match reports it missing, but lstat recognises it and Create opens
// it without waiting. With no reader, open fails with ENXIO, which becomes kDeviceIoError.
TEST_F(HostFileSystemTest, ADestinationThatIsAnUnreadPipeFailsInsteadOfWaiting) {
  ASSERT_EQ(::mkfifo((folder_ / "OUT.TXT").c_str(), 0600), 0);
  std::unique_ptr<OutputFile> file;
  EXPECT_EQ(files_.Create('B', "OUT.TXT", &file), errors::kDeviceIoError);
  EXPECT_EQ(file, nullptr);
}

}  // namespace
}  // namespace brambler
