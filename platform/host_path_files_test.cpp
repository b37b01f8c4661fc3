/*
 * Checks HostPathFiles on a temporary folder holding a file, a subfolder and a link to the file.
 * The tests cover which paths can be found, how links are followed, and which code each refused
 * path gives. The drive argument is 0 throughout.
 */
#include "platform/host_path_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/run_error.h"

namespace brambler {
namespace {

namespace fs = std::filesystem;

class HostPathFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "paths-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    std::ofstream(folder_ / "game.bas", std::ios::binary) << "10 A\r\n";
    fs::create_directory(folder_ / "folder");
    fs::create_symlink(folder_ / "game.bas", folder_ / "link");
  }
  void TearDown() override { fs::remove_all(folder_); }
  std::string Path(const std::string& name) const { return (folder_ / name).string(); }

  fs::path folder_;
  StopSignals stops_;
  // files_ keeps a reference to stops_, so stops_ must be declared first: it is then built earlier
  // and destroyed later.
  HostPathFiles files_{stops_};
};

TEST_F(HostPathFilesTest, FindsFilesThatCanBeRead) {
  // A path through a file fails with ENOTDIR and counts as not found. The name of 300 characters
  // exceeds the usual host limit of 255 and fails with ENAMETOOLONG, a bad name.
  const struct {
    std::string path;
    int code;
  } cases[] = {
      {Path("game.bas"), 0},
      {Path("link"), 0},
      {Path("GAME.BAS"), errors::kFileNotFound},  // host paths keep their case
      {Path("folder"), errors::kFileNotFound},
      {Path("no/such/folder/x"), errors::kFileNotFound},
      {Path("game.bas/x"), errors::kFileNotFound},
      {Path(std::string(300, 'n')), errors::kBadFileName},
      {"", errors::kBadFileName},
  };
  for (const auto& c : cases) EXPECT_EQ(files_.Find(0, c.path, nullptr), c.code) << c.path;
  FileIdentity direct, linked;
  ASSERT_EQ(files_.Find(0, Path("game.bas"), &direct), 0);
  ASSERT_EQ(files_.Find(0, Path("link"), &linked), 0);
  // The identity comes from the opened descriptor, so the link yields that of its target.
  EXPECT_EQ(direct, linked);
}

TEST_F(HostPathFilesTest, CreatesThroughLinksAndRefusesWhatCannotBeAFile) {
  std::unique_ptr<OutputFile> file;
  ASSERT_EQ(files_.Create(0, Path("link"), &file), 0);
  ASSERT_EQ(file->Write(reinterpret_cast<const std::uint8_t*>("new"), 3), 0);
  ASSERT_EQ(file->Close(), 0);
  std::ifstream in(folder_ / "game.bas", std::ios::binary);
  // The six bytes from SetUp must be gone: Create truncates the target through the link, leaving
  // the three new bytes.
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "new");
  EXPECT_TRUE(fs::is_symlink(folder_ / "link"));

  ASSERT_EQ(::mkfifo(Path("pipe").c_str(), 0600), 0);
  const struct {
    std::string path;
    int code;
  } refused[] = {
      {Path("folder"), errors::kBadFileName},
      {Path("no/such/folder/x"), errors::kBadFileName},
      {"", errors::kBadFileName},
      {Path("pipe"), errors::kDeviceIoError},  // nobody reads it
  };
  for (const auto& c : refused) {
    std::unique_ptr<OutputFile> none;
    EXPECT_EQ(files_.Create(0, c.path, &none), c.code) << c.path;
    // Create assigns the pointer only on success, so a refused path leaves it null.
    EXPECT_EQ(none, nullptr);
  }
}

// /dev/full can be opened, but writing to it fails with ENOSPC, so the error belongs to Write and
// not to Create.
TEST_F(HostPathFilesTest, AFullDeviceIsADiskFull) {
  std::unique_ptr<OutputFile> file;
  ASSERT_EQ(files_.Create(0, "/dev/full", &file), 0);
  EXPECT_EQ(file->Write(reinterpret_cast<const std::uint8_t*>("x"), 1), errors::kDiskFull);
}

}  // namespace
}  // namespace brambler
