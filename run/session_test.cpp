/*
 * Types whole dialogues into a session over fake files, printer ports, keys and clock, then checks
 * the screen's transcript and the bytes that reached the destination. Each run builds its own
 * screen, channels and session, while files and printers belong to the fixture, so a test can run
 * several dialogues on the same disk.
 */
#include "run/session.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/stop_signals.h"
#include "platform/text_screen.h"
#include "report/console_target.h"
#include "run/channels.h"
#include "run/keyboard_line.h"
#include "testing/fake_clock.h"
#include "testing/fake_file_system.h"
#include "testing/fake_key_source.h"
#include "testing/fake_printer_port.h"
#include "testing/fake_screen_view.h"

namespace brambler {
namespace {

using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::MatchesRegex;
using ::testing::Not;
using ::testing::StartsWith;

const std::string kBanner =
    "\fBRAMBLER cross reference and listing\n"
    "V1.2 12/2/82\n";
const std::string kProgram = "10 PRINT A\r\n20 GOTO 10\r\n\x1a";
const std::string kMenu = "1) Cross Reference   2) List   3) Both? ";
// One end mark, padded with zeros to a block of 128 bytes.
const std::string kEmptyDestination = std::string("\x1a") + std::string(127, '\0');

// The dialogue in this process: keys in (each "\n" is Enter, the end of the
// keys a break), the screen's transcript and the files out.
class Dialogue : public ::testing::Test {
 protected:
  std::string Run(const std::string& typed, int width = 80) {
    std::string keys = typed;
    for (char& key : keys) {
      if (key == '\n') key = '\r';
    }
    FakeScreenView view;
    TextScreen screen(width, view);
    ConsoleTarget console(screen);
    ChannelTable channels(files, printers, console);
    FakeKeySource key_source(keys, false);
    KeyboardLine keyboard(screen, key_source);
    FakeClock clock(ClockReading{1970, 1, 1, 0, 0, 0, 0});
    StopSignals stops;
    // The session is a temporary and is gone by the end of this statement; Run has closed the
    // channels by then, so a test can look at the finished files.
    Session(screen, console, keyboard, channels, clock, stops).Run();
    return view.transcript;
  }
  std::string File(const std::string& name) const {
    return files.Contents(0, name).value_or("(no such file)");
  }

  FakeFileSystem files;
  FakePrinterPorts printers{1};  // the machine has port 1 only
};

TEST_F(Dialogue, EmptyFirstAnswerEndsAtOnceAndOpensNothing) {
  // The last newline is the one EndRun prints; the one before it is Enter.
  EXPECT_EQ(Run("\n"), kBanner + "\n ASCII SAVED PROGRAM # 1  = \n\n");
  EXPECT_TRUE(files.Created().empty());
}

TEST_F(Dialogue, MissingFileIsAskedForAgainWithTheSameNumber) {
  files.AddFile(0, "PROG.BAS", kProgram);
  // The number shown is the count of accepted names plus one, so a name not found leaves it at 1.
  EXPECT_EQ(Run("NOSUCH.BAS\nPROG.BAS\n\nOUT.TXT\n2\n"),
            kBanner +
                "\n ASCII SAVED PROGRAM # 1  = NOSUCH.BAS\n"
                "\nFILE NOT FOUND\n"
                "\n ASCII SAVED PROGRAM # 1  = PROG.BAS\n"
                "\n ASCII SAVED PROGRAM # 2  = \n"
                "\n OUTPUT FILE (DEFAULT IS LPT1:) -> OUT.TXT\n"
                "\n" +
                kMenu + "2\n\n");
  EXPECT_THAT(File("OUT.TXT"), StartsWith("\f'PROG.BAS'       01-01-1970     00:00:00"));
}

TEST_F(Dialogue, NamesWithoutPointGetTheListExtension) {
  files.AddDrive('B');
  files.AddFile(0, "prog.LST", kProgram);
  files.AddFile('B', "PROG.LST", kProgram);
  files.AddFile(0, "PROG", kProgram);
  // The extension goes on only where the name has no point anywhere: prog becomes prog.LST, while
  // PROG. is left as typed and finds the file PROG. Question 4 shows that all three were taken.
  const std::string transcript = Run("prog\nB:PROG\nPROG.\n\nOUT.TXT\n2\n");
  EXPECT_THAT(transcript, HasSubstr("# 4  = \n"));
  const std::string out = File("OUT.TXT");
  for (const char* heading : {"\f'prog.LST' ", "\f'B:PROG.LST' ", "\f'PROG.' "}) {
    EXPECT_THAT(out, HasSubstr(heading));
  }
}

TEST_F(Dialogue, AnswersThatEndTheRunWithAnErrorReport) {
  struct Case {
    std::string keys;
    std::string message;
  };
  files.AddFile(0, "PROG.BAS", kProgram);
  const Case cases[] = {
      {"ABCDEFGHI\n", "Bad file name"},
      {"SCRN:\n", "Bad file name"},
      {"B:\n", "Bad file name"},
      {"PROG.BAS\n\nKYBD:\n", "Bad file mode"},
      {"PROG.BAS\n\nCOM1:\n", "Device Unavailable"},
      {"PROG.BAS\n\nCOM2:9600,N,8,1\n", "Device Unavailable"},
      {"PROG.BAS\n\nLPT2:\n", "Device Unavailable"},
      {"PROG.BAS\n\n.X\n", "Bad file number"},
      {"PROG.BAS\n\nprog.bas\n", "File already open"},
      {"Q:PROG.BAS\n", "Disk not Ready"},
  };
  for (const Case& c : cases) {
    const std::string transcript = Run(c.keys);
    // ErrorReport starts with a newline, which after Enter makes the blank line before the
    // message; of the three at the end two are its own and one is EndRun's.
    EXPECT_THAT(transcript, MatchesRegex(".*\n\n" + c.message + " in line [0-9]+\n\n\n")) << c.keys;
    // Input names fail in the file check and destinations on opening, both before the menu is
    // shown.
    EXPECT_THAT(transcript, Not(HasSubstr(kMenu))) << c.keys;
  }
  EXPECT_EQ(File("PROG.BAS"), kProgram);
  EXPECT_TRUE(files.Created().empty());
}

TEST_F(Dialogue, MenuAsksAgainUntilTheAnswerIsANumber) {
  files.AddFile(0, "PROG.BAS", kProgram);
  EXPECT_THAT(Run("PROG.BAS\n\nOUT.TXT\n3X\n1,2\n1E40\n2\n"),
              HasSubstr(kMenu + "3X\n?Redo from start\n" + kMenu + "1,2\n?Redo from start\n" +
                        kMenu + "1E40\nOverflow\n?Redo from start\n" + kMenu + "2\n"));
}

TEST_F(Dialogue, BreakAtEachQuestionClosesTheDestination) {
  files.AddFile(0, "PROG.BAS", kProgram);
  // The keys run out at the first name, the second name, the destination and the menu in turn.
  for (const std::string keys : {"", "PROG.BAS\n", "PROG.BAS\n\n", "PROG.BAS\n\nOUT.TXT\n"}) {
    EXPECT_THAT(Run(keys), EndsWith("*Break*\n\n")) << keys;
  }
  // Only the last of the four runs got as far as opening it; closing it without output still
  // writes the end mark.
  EXPECT_EQ(File("OUT.TXT"), kEmptyDestination);
}

TEST_F(Dialogue, EveryFileIsFollowedByAFormFeedAndOneMoreEndsTheRun) {
  files.AddFile(0, "EMPTY.BAS", "");
  Run("EMPTY.BAS\nEMPTY.BAS\n\nOUT.TXT\n2\n");
  const std::string page =
      "\f'EMPTY.BAS'       01-01-1970     00:00:00" + std::string(26, ' ') + "PAGE 1 \r\n\r\n\r\n";
  std::string expected = page + "\f" + page + "\f\f\x1a";
  // Rounds up to full blocks of 128: the 166 bytes here become 256.
  expected.resize((expected.size() + 127) / 128 * 128, '\0');
  EXPECT_EQ(File("OUT.TXT"), expected);
}

// The answer and the destination decide once whether the run lists, makes
// the table and echoes the scanned line numbers on the screen.
TEST_F(Dialogue, EveryMenuValueIsTakenByItsComparisons) {
  struct Case {
    std::string answer;
    bool listing;
    bool table;
  };
  // In these cases the listing comes with answers above 1 and the table with every answer but 2;
  // an empty answer gives the table alone, as 1 does.
  const Case cases[] = {
      {"", false, true},   {"-1", false, true}, {"0.5", false, true}, {"1", false, true},
      {"1.5", true, true}, {"2", true, false},  {" 3 ", true, true},  {"100", true, true},
  };
  files.AddFile(0, "PROG.BAS", kProgram);
  for (const Case& c : cases) {
    const std::string transcript = Run("PROG.BAS\n\nOUT.TXT\n" + c.answer + "\n");
    const std::string out = File("OUT.TXT");
    EXPECT_EQ(out.find("20 GOTO 10\r\n") != std::string::npos, c.listing) << c.answer;
    EXPECT_EQ(out.find("SYMBOL") != std::string::npos, c.table) << c.answer;
    // The echo of the two line numbers goes with the table here, as the destination is not the
    // screen.
    EXPECT_EQ(transcript.find(" 10            20 ") != std::string::npos, c.table) << c.answer;
  }
}

TEST_F(Dialogue, TheScreenDeviceShowsTheReportAndBothKeepTheEchoOff) {
  files.AddFile(0, "PROG.BAS", kProgram);
  const std::string both = Run("PROG.BAS\n\nSCRN:\n3\n");
  EXPECT_THAT(both, HasSubstr("\f'PROG.BAS'"));
  EXPECT_THAT(both, HasSubstr("20 GOTO 10\n"));
  // With both reports on the screen the echo is off; the table alone, asked for below in small
  // letters, keeps it.
  EXPECT_THAT(both, Not(HasSubstr(" 10            20 ")));
  const std::string table = Run("PROG.BAS\n\nscrn:\n1\n");
  EXPECT_THAT(table, HasSubstr(" 10            20 "));
  EXPECT_THAT(table, HasSubstr("SYMBOL"));
}

TEST_F(Dialogue, TheDefaultDestinationIsPrinterPortOne) {
  files.AddFile(0, "PROG.BAS", kProgram);
  const std::string transcript = Run("PROG.BAS\n\n\n2\n");
  EXPECT_THAT(transcript, HasSubstr(" OUTPUT FILE (DEFAULT IS LPT1:) -> \n"));
  EXPECT_THAT(printers.At(1).Sent(), HasSubstr("10 PRINT A\r\n20 GOTO 10\r\n\f\f"));
  EXPECT_THAT(printers.At(1).Titles(), ::testing::ElementsAre("BRAMBLER PROG.BAS"));
}

TEST_F(Dialogue, AnEleventhExistingFileEndsTheListOfTen) {
  files.AddFile(0, "E.BAS", "");
  std::string keys;
  // The eleventh name is looked up but not stored, and it ends the questions without an empty
  // answer, so the keys after it answer the destination question.
  for (int n = 0; n < 11; ++n) keys += "E.BAS\n";
  EXPECT_THAT(Run(keys + "OUT.TXT\n1\n"),
              HasSubstr("# 11  = E.BAS\n\n OUTPUT FILE (DEFAULT IS LPT1:) -> OUT.TXT\n"));
  const std::string out = File("OUT.TXT");
  std::size_t reports = 0;
  for (std::size_t at = out.find("LINES:"); at != std::string::npos;
       at = out.find("LINES:", at + 1)) {
    ++reports;
  }
  EXPECT_EQ(reports, 10u);
}

TEST_F(Dialogue, AFailureOfTheRunKeepsWhatWasWrittenWithItsMark) {
  files.AddFile(0, "PROG.BAS", "10 A\r\n99999999999 B\r\n30 C\r\n\x1a");
  const std::string transcript = Run("PROG.BAS\n\nOUT.TXT\n3\n");
  EXPECT_THAT(transcript, MatchesRegex(".*\nOverflow in line [0-9]+\n\n\n"));
  const std::string out = File("OUT.TXT");
  EXPECT_THAT(out, HasSubstr("99999999999 B\r\n\x1a"));
  EXPECT_EQ(out.size() % 128, 0u);
}

}  // namespace
}  // namespace brambler
