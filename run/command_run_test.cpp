/*
 * Runs CommandRun in this process on fake files, printers, screen and clock, and compares its exit
 * status, its error stream and the documents it wrote. A test puts its programs into files, calls
 * Run and then looks at messages and File. The fake file system lives as long as the fixture, so
 * what one Run leaves there is still present for the next in the same test, while messages holds
 * the text of the last Run alone.
 */
#include "run/command_run.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/run_error.h"
#include "platform/stop_signals.h"
#include "testing/fake_clock.h"
#include "testing/fake_file_system.h"
#include "testing/fake_printer_port.h"
#include "testing/recording_target.h"

namespace brambler {
namespace {

using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::Not;

// The command line's run in this process: its messages and the files it wrote.
class CommandRunTest : public ::testing::Test {
 protected:
  int Run(std::vector<std::string> inputs, std::string destination = "OUT.LST",
          OutputFormat format = OutputFormat::kText) {
    RunDescription run;
    run.input_files = std::move(inputs);
    run.destination = std::move(destination);
    run.report = ReportChoice::Both();
    run.format = format;
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* errors = ::open_memstream(&buffer, &size);
    RecordingTarget console;
    // Channels are made anew for each call, so nothing a former run had open can cause a "File
    // already open" here.
    ChannelTable channels(files, printers, console, NameRules::kHostPaths);
    FakeClock clock;
    StopSignals stops;
    const int status = CommandRun(channels, clock, stops, errors).Run(run);
    // open_memstream sets buffer and size only at a flush or a close, so the stream is closed
    // before they are read; the buffer is then the caller's to free.
    std::fclose(errors);
    messages.assign(buffer, size);
    std::free(buffer);
    return status;
  }
  std::string File(const std::string& name) const {
    return files.Contents(0, name).value_or("(none)");
  }

  FakeFileSystem files;
  FakePrinterPorts printers{0};
  std::string messages;
};

TEST_F(CommandRunTest, EachFailureNamesWhatItConcerns) {
  files.AddFile(0, "dir/GAME.BAS", "10 GOTO 20\r\n\x1a");
  EXPECT_EQ(Run({"dir/GAME.BAS"}), CommandRun::kSuccess);
  EXPECT_EQ(messages, "");
  EXPECT_THAT(File("OUT.LST"), HasSubstr("10 GOTO 20\n"));

  // The missing files stand on both sides of the readable one: the first must not end the run, and
  // the messages keep the order of the inputs.
  EXPECT_EQ(Run({"A.BAS", "dir/GAME.BAS", "B.BAS"}), CommandRun::kFailure);
  EXPECT_EQ(messages, "brambler: A.BAS: File not found\nbrambler: B.BAS: File not found\n");
  EXPECT_THAT(File("OUT.LST"), HasSubstr("10 GOTO 20\n"));

  files.AddFile(0, "LINES.BAS", "10 A\r\n\r\n20 B\r\n1E99 C\r\n\x1a");
  EXPECT_EQ(Run({"dir/GAME.BAS", "LINES.BAS"}), CommandRun::kFailure);
  EXPECT_EQ(messages, "brambler: LINES.BAS: line 4: Overflow\n");

  // The destination is also the input.
  EXPECT_EQ(Run({"dir/GAME.BAS"}, "dir/GAME.BAS"), CommandRun::kFailure);
  EXPECT_EQ(messages, "brambler: dir/GAME.BAS: File already open\n");

  // A disk that fails under the run: the input is read first, and the
  // destination cannot be completed either.
  files.FailData(errors::kDiskMediaError);
  EXPECT_EQ(Run({"dir/GAME.BAS"}), CommandRun::kFailure);
  EXPECT_EQ(messages,
            "brambler: dir/GAME.BAS: Disk Media Error\nbrambler: OUT.LST: Disk Media Error\n");
}

TEST_F(CommandRunTest, ADocumentEndsWholeWhenAProgramFails) {
  files.AddFile(0, "GAME.BAS", "10 GOTO 20\r\n\x1a");
  files.AddFile(0, "BAD.BAS", "10 A\r\n99999 GOTO 10\r\n\x1a");
  EXPECT_EQ(Run({"GAME.BAS", "BAD.BAS"}, "OUT.JSON", OutputFormat::kJson), CommandRun::kFailure);
  EXPECT_EQ(messages, "brambler: BAD.BAS: line 2: Overflow\n");
  const std::string data = File("OUT.JSON");
  EXPECT_THAT(data, HasSubstr("\"name\":\"GAME.BAS\""));
  // The JSON leaves the failed program out but still closes its brackets, whereas the HTML below
  // keeps an entry for it, so that the link to the second file, F2, has its target.
  EXPECT_THAT(data, Not(HasSubstr("BAD.BAS")));
  EXPECT_THAT(data, EndsWith("]}\n"));

  EXPECT_EQ(Run({"GAME.BAS", "BAD.BAS"}, "OUT.HTML", OutputFormat::kHtml), CommandRun::kFailure);
  const std::string page = File("OUT.HTML");
  EXPECT_THAT(page, HasSubstr("<a href=\"#F2-file\">BAD.BAS</a>"));
  EXPECT_THAT(page, HasSubstr("id=\"F2-file\""));
  EXPECT_THAT(page, EndsWith("</html>\n"));
}

TEST_F(CommandRunTest, WithNoFileLeftNothingIsCreated) {
  // The destination must not be created either when its only input is missing.
  EXPECT_EQ(Run({"A.BAS"}), CommandRun::kFailure);
  EXPECT_TRUE(files.Created().empty());
}

}  // namespace
}  // namespace brambler
