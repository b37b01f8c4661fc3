/*
 * Prints through a DiskTarget into a fake output file and compares the bytes, the sizes of the
 * writes and the column with what is expected. Expected bytes come from Closed, which adds the end
 * of a file in the system's form, or from a second target given the same text by WriteChars and
 * EndLine, the plain path that the quicker ones must match. Bytes stay in the target's buffer
 * until it must make room or is closed, so the tests close a target before they compare its file.
 * Refusals by the host are set on the fake beforehand and looked for as RunError with code and
 * location.
 */
#include "report/disk_target.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/error_locations.h"
#include "platform/run_error.h"
#include "report/print_layer.h"
#include "testing/dos_text.h"
#include "testing/fake_output_file.h"

namespace brambler {
namespace {

using Record = FakeOutputFile::Record;

// A target with its fake file. The target owns the fake, so the pointer to it and the shared
// record are taken before the file is moved in; the record is what the tests read once the file is
// closed.
struct Disk {
  explicit Disk(FileForm form = FileForm::kDos) {
    auto file = std::make_unique<FakeOutputFile>();
    fake = file.get();
    record = file->Contents();
    target = std::make_unique<DiskTarget>(std::move(file), form);
  }
  FakeOutputFile* fake;  // valid while target lives
  std::shared_ptr<const Record> record;
  std::unique_ptr<DiskTarget> target;
};

// Letters a to w over and over. The period of 23 does not divide 128, so a record lost, doubled or
// out of place shows as wrong letters, and the text holds no byte that either form changes.
std::string Pattern(std::size_t n) {
  std::string text;
  for (std::size_t i = 0; i < n; ++i) text += static_cast<char>('a' + i % 23);
  return text;
}

// What a closed file in the system's form holds: the text, the mark, then zeros up to a whole
// record. 127 bytes and the mark make 128; 128 bytes and the mark make 129, which is filled up to
// 256.
std::string Closed(const std::string& printed) {
  std::string bytes = printed + '\x1a';
  bytes.resize((bytes.size() + 127) / 128 * 128, '\0');
  return bytes;
}

// The one line end expected is that of the statement, also past 80 characters: a file's LineWidth
// is kNoLimit.
TEST(DiskTargetTest, LongTextsStayOnOneLine) {
  for (std::size_t length : {80, 79, 100}) {
    Disk disk;
    PrintText(*disk.target, Pattern(length), Separator::EndOfStatement);
    disk.target->Close();
    EXPECT_EQ(disk.record->bytes, Closed(Pattern(length) + "\r\n")) << length;
  }
}

TEST(DiskTargetTest, CloseMarksTheEndAndFillsTheLastRecord) {
  const std::size_t kBuffer = DiskTarget::kBufferSize;
  // An empty file still gets a record for its mark. One byte less than the buffer leaves just the
  // room the mark needs; a full buffer must first be written out, and the mark then starts a
  // record of its own.
  const std::pair<std::size_t, std::size_t> cases[] = {
      {0, 128},
      {127, 128},
      {128, 256},
      {300, 384},
      {kBuffer - 1, kBuffer},
      {kBuffer, kBuffer + 128},
  };
  for (const auto& [printed, length] : cases) {
    Disk disk;
    disk.target->WriteChars(Pattern(printed));
    disk.target->Close();
    const std::string& bytes = disk.record->bytes;
    ASSERT_EQ(bytes.size(), length) << printed;
    EXPECT_EQ(bytes, Closed(Pattern(printed))) << printed;
    EXPECT_TRUE(disk.record->closed);
    EXPECT_FALSE(disk.target->IsOpen());
  }
}

TEST(DiskTargetTest, ThreeHundredPrintedBytes) {
  Disk disk;
  // Twenty lines of 13 letters and a line end are 300 bytes, so the mark is at offset 300 and 83
  // zeros fill offsets 301 to 383.
  for (int line = 0; line < 20; ++line)
    PrintText(*disk.target, Pattern(13), Separator::EndOfStatement);
  disk.target->Close();
  const std::string& bytes = disk.record->bytes;
  ASSERT_EQ(bytes.size(), 384u);
  EXPECT_EQ(bytes[300], 26);
  EXPECT_EQ(bytes.substr(301), std::string(83, '\0'));
  EXPECT_EQ(bytes.substr(298, 2), "\r\n");
}

TEST(DiskTargetTest, WritesGoOutInLargeRunsOfWholeRecords) {
  Disk disk;
  const std::string text = Pattern(200000);
  // 777 does not divide the buffer's 65536 bytes, so texts are split where the buffer fills. Three
  // full buffers take 196608 bytes; the other 3392 and the mark are filled up to 3456, the fourth
  // write.
  for (std::size_t at = 0; at < text.size(); at += 777) {
    disk.target->WriteChars(std::string_view(text).substr(at, 777));
  }
  disk.target->Close();
  EXPECT_EQ(disk.record->bytes, Closed(text));
  ASSERT_EQ(disk.record->write_sizes.size(), 4u);
  for (std::size_t size : disk.record->write_sizes) EXPECT_EQ(size % 128, 0u);
  EXPECT_EQ(disk.record->write_sizes[0], DiskTarget::kBufferSize);
}

TEST(DiskTargetTest, SecondCloseDoesNothing) {
  Disk disk;
  PrintText(*disk.target, "X", Separator::Semicolon);
  disk.target->Close();
  disk.target->Close();
  EXPECT_EQ(disk.record->write_sizes.size(), 1u);
  EXPECT_EQ(disk.record->bytes.size(), 128u);
  EXPECT_EQ(disk.record->writes_after_close, 0);
}

TEST(DiskTargetTest, FullDiskKeepsWhatWasWrittenAndClosesTheFile) {
  Disk disk;
  disk.fake->FailAfter(1000, errors::kDiskFull);
  const std::string text = Pattern(DiskTarget::kBufferSize);
  // Fills the buffer to its last byte, which writes nothing yet. The write comes when the next
  // text needs room, so the refusal is raised there.
  disk.target->WriteChars(text);
  try {
    PrintText(*disk.target, "more", Separator::Semicolon);
    ADD_FAILURE() << "no disk full";
  } catch (const RunError& error) {
    EXPECT_EQ(error.Code(), errors::kDiskFull);
    EXPECT_EQ(error.Location(), locations::kDiskRefusedRecords);
  }
  EXPECT_EQ(disk.record->bytes, text.substr(0, 1000));
  EXPECT_TRUE(disk.record->closed);
  EXPECT_FALSE(disk.target->IsOpen());
  // The refusal has already closed the file and marked the target closed, so this returns before
  // it adds a mark or writes: the count of writes stays at one.
  disk.target->Close();
  EXPECT_EQ(disk.record->write_sizes.size(), 1u);
  try {
    PrintText(*disk.target, "late", Separator::Semicolon);
    ADD_FAILURE() << "printed to a closed file";
  } catch (const RunError& error) {
    EXPECT_EQ(error.Code(), errors::kBadFileNumber);
    EXPECT_EQ(error.Location(), locations::kDiskPrintAfterClose);
  }
  EXPECT_EQ(disk.record->writes_after_close, 0);
}

TEST(DiskTargetTest, HostCodesOnTheLastRecordsAndOnCloseAreThrown) {
  Disk on_write;
  on_write.fake->FailAfter(0, errors::kDiskMediaError);
  // One letter stays in the buffer, so the host first refuses it in Close, and the location is the
  // one for the last records.
  PrintText(*on_write.target, "X", Separator::Semicolon);
  try {
    on_write.target->Close();
    ADD_FAILURE() << "the refused last records were lost";
  } catch (const RunError& error) {
    EXPECT_EQ(error.Code(), errors::kDiskMediaError);
    EXPECT_EQ(error.Location(), locations::kDiskRefusedLastRecords);
  }
  EXPECT_TRUE(on_write.record->closed);
  EXPECT_FALSE(on_write.target->IsOpen());

  Disk on_close;
  // Here the last record is taken and the closing alone is refused: the 128 bytes are in the file,
  // and the target must count as closed although Close throws.
  on_close.fake->FailClose(errors::kDiskWriteProtect);
  try {
    on_close.target->Close();
    ADD_FAILURE() << "close error lost";
  } catch (const RunError& error) {
    EXPECT_EQ(error.Code(), errors::kDiskWriteProtect);
    EXPECT_EQ(error.Location(), locations::kDiskRefusedClose);
  }
  EXPECT_EQ(on_close.record->bytes.size(), 128u);
  EXPECT_FALSE(on_close.target->IsOpen());
}

TEST(DiskTargetTest, PositionCountsPrintingBytesSinceTheLastReturn) {
  // Bytes from 32 up count, those above 127 too; a CR starts the count again, and other control
  // bytes leave it. In "ab\rcde" the three letters after the CR give column 4.
  const std::pair<std::string, int> cases[] = {
      {"abc", 4},
      {"ab\rcde", 4},
      {"ab\r", 1},
      {"a\n\f\t\x01", 2},
      {"\xff\x80", 3},
      {"x\r\ny", 2},
      {std::string(256, 'z'), 1},  // the count is 8 bits
  };
  for (const auto& [text, column] : cases) {
    Disk whole;
    whole.target->WriteChars(text);
    EXPECT_EQ(whole.target->CurrentColumn(), column) << text;
    // A call for each byte carries the count in the member from one to the next, where the whole
    // text is counted in one loop.
    Disk bytewise;
    for (char c : text) bytewise.target->WriteChar(static_cast<std::uint8_t>(c));
    EXPECT_EQ(bytewise.target->CurrentColumn(), column) << text;
  }
}

// Each text follows the one before; "" stands for EndLine.
TEST(DiskTargetTest, PositionCarriesFromTextToTextAndEndLineStartsItOver) {
  // 200 and 100 characters make 300, which is 44 in 8 bits, so the column is 45. In the case with
  // "z\r\r" just the byte 0x80 counts after the last CR, which gives column 2.
  const std::pair<std::vector<std::string>, int> cases[] = {
      {{"ab", "cd"}, 5},
      {{"ab", "\n\f", "c"}, 4},
      {{"abc", "", "d"}, 2},
      {{"abc", ""}, 1},
      {{"x\ry", "z\r\r", "\x80\x1f"}, 2},
      {{std::string(200, 'a'), std::string(100, 'b')}, 45},  // past 256 it starts over
      {{std::string(250, 'a'), "", std::string(3, 'b')}, 4},
  };
  for (const auto& [texts, column] : cases) {
    Disk disk;
    std::string printed;
    for (const std::string& text : texts) {
      if (text.empty()) {
        disk.target->EndLine();
        printed += "\r\n";
      } else {
        disk.target->WriteChars(text);
        printed += text;
      }
    }
    EXPECT_EQ(disk.target->CurrentColumn(), column) << printed;
    disk.target->Close();
    EXPECT_EQ(disk.record->bytes, Closed(printed));
  }
}

TEST(DiskTargetTest, NothingIsPrintedToAClosedFileNotEvenAnEmptyText) {
  Disk disk;
  disk.target->Close();
  // WriteChars must ask whether the file is open before it returns early on an empty text.
  EXPECT_THROW(disk.target->WriteChars(""), RunError);
  EXPECT_THROW(disk.target->EndLine(), RunError);
  EXPECT_EQ(disk.record->writes_after_close, 0);
}

TEST(DiskTargetTest, NumberWithCommaNearTheEndOfTheCountIsItsTextWithTheComma) {
  // The number with its spaces takes nine characters, so from column 248 on it carries the count
  // past 255 before the comma is applied, and both ways must start over alike.
  for (int column = 235; column <= 256; ++column) {
    Disk joined;
    Disk apart;
    joined.target->WriteChars(std::string(column - 1, 'n'));
    apart.target->WriteChars(std::string(column - 1, 'n'));
    PrintNumber(*joined.target, 1234567.0f, Separator::Comma);
    PrintText(*apart.target, " 1234567 ", Separator::Comma);
    EXPECT_EQ(joined.target->CurrentColumn(), apart.target->CurrentColumn()) << column;
    joined.target->Close();
    apart.target->Close();
    EXPECT_EQ(joined.record->bytes, apart.record->bytes) << column;
  }
}

TEST(DiskTargetTest, CommaAndTabToTheRightNeverEndTheLine) {
  Disk disk;
  disk.target->WriteChars(std::string(240, 'w'));
  // 240 characters leave column 241; the comma goes on to 253 and the tab to 255. The form feed
  // after them is not a printing byte, so the column stays.
  ApplySeparator(*disk.target, Separator::Comma);
  EXPECT_EQ(disk.target->CurrentColumn(), 253);
  PrintTab(*disk.target, 255);
  EXPECT_EQ(disk.target->CurrentColumn(), 255);
  PrintText(*disk.target, "\f", Separator::Semicolon);
  EXPECT_EQ(disk.target->CurrentColumn(), 255);
  disk.target->Close();
  EXPECT_EQ(disk.record->bytes.find('\r'), std::string::npos);
}

// Text known to be printing, and a text with its line end, leave the bytes
// and the column that writing it byte by byte leaves, the column also where
// it passes 255.
TEST(DiskTargetTest, PrintingTextsAndLinesFollowTheColumnAsAnyText) {
  for (FileForm form : {FileForm::kDos, FileForm::kText}) {
    for (std::size_t before : {0, 1, 200}) {
      // After 200 characters, 55 more make the count 255 and the column 256, while 56 bring the
      // count back to 0 and the column to 1. Lines of 55 to 80 letters are copied in pieces of 16,
      // the empty one and 300 by a plain copy.
      for (std::size_t length : {0, 1, 55, 56, 80, 300}) {
        SCOPED_TRACE(testing::Message()
                     << (form == FileForm::kDos ? "dos " : "text ") << before << "+" << length);
        Disk fast(form);
        Disk plain(form);
        const std::string lead = Pattern(before);
        // A line ending in CR shows how each form ends a line after it.
        const std::string text = Pattern(length) + (length == 55 ? "\r" : "");
        fast.target->WriteChars(lead);
        plain.target->WriteChars(lead);
        fast.target->WritePrinting(Pattern(length));
        plain.target->WriteChars(Pattern(length));
        EXPECT_EQ(fast.target->CurrentColumn(), plain.target->CurrentColumn());
        fast.target->WriteLine(text);
        plain.target->WriteChars(text);
        plain.target->EndLine();
        EXPECT_EQ(fast.target->CurrentColumn(), 1);
        fast.target->Close();
        plain.target->Close();
        EXPECT_EQ(fast.record->bytes, plain.record->bytes);
      }
    }
  }
}

// Each length of line, short and long, comes out whole with its end, also
// with a CR LF somewhere in it, of which the text form keeps the LF.
TEST(DiskTargetTest, LinesOfEveryLengthKeepTheirBytes) {
  for (FileForm form : {FileForm::kDos, FileForm::kText}) {
    Disk fast(form);
    Disk plain(form);
    // Passes both bounds of the copy in pieces, 16 and 80. At 17 bytes the later pieces are drawn
    // back to offset 1 and overlap the first. The lines take 10504 bytes at most, so the buffer
    // does not fill and each is tried with room to spare.
    for (std::size_t length = 0; length <= 100; ++length) {
      std::string with_return = Pattern(length);
      // The remainder is at most length - 2, so the two bytes replaced lie inside the text and its
      // length stays. For 40 it is 283 % 39 = 10, and the CR LF takes offsets 10 and 11.
      if (length > 1) with_return.replace((length * 7 + 3) % (length - 1), 2, "\r\n");
      for (const std::string& text : {Pattern(length), with_return}) {
        fast.target->WriteLine(text);
        plain.target->WriteChars(text);
        plain.target->EndLine();
      }
    }
    fast.target->Close();
    plain.target->Close();
    EXPECT_EQ(fast.record->bytes, plain.record->bytes) << (form == FileForm::kDos ? "dos" : "text");
  }
}

// A line whose end meets the end of the buffer, in either form: one byte
// of room short, the text form's end fitting exactly, both fitting.
TEST(DiskTargetTest, LinesMeetingTheBufferEndKeepTheirBytes) {
  const std::string text = Pattern(40);
  for (FileForm form : {FileForm::kDos, FileForm::kText}) {
    for (std::size_t room_after : {0, 1, 2, 3}) {
      SCOPED_TRACE(testing::Message() << (form == FileForm::kDos ? "dos " : "text ") << room_after);
      // Leaves 40 + room_after bytes free. A line is copied whole just where two bytes of end fit,
      // in either form, so 0 and 1 take the steps and 2 and 3 the copy.
      const std::string lead = Pattern(DiskTarget::kBufferSize - text.size() - room_after);
      Disk fast(form);
      Disk plain(form);
      fast.target->WriteChars(lead);
      fast.target->WriteLine(text);
      // A second line shows whether the first left the fill of the buffer right: after a room of 2
      // the system's form is exactly full, and this line has to write it out.
      fast.target->WriteLine("x");
      plain.target->WriteChars(lead);
      for (const std::string& line : {text, std::string("x")}) {
        plain.target->WriteChars(line);
        plain.target->EndLine();
      }
      fast.target->Close();
      plain.target->Close();
      EXPECT_EQ(fast.record->bytes, plain.record->bytes);
    }
  }
}

// Lines laid out in the target's room, as the report lays out its rows,
// give the bytes WriteLine gives, also where the room runs out at the
// buffer's end (the line then goes by WriteLine and the room is asked
// again) and in the text form, which gives none.
TEST(DiskTargetTest, LinesLaidOutInTheRoomKeepTheirBytes) {
  const std::string text = Pattern(40);
  for (FileForm form : {FileForm::kDos, FileForm::kText}) {
    // With 50 the room is 90 bytes: lines of 42, 3 and 42 are laid out, 3 bytes are left, and the
    // last line goes by WriteLine.
    for (std::size_t room_after : {0, 1, 2, 3, 50}) {
      SCOPED_TRACE(testing::Message() << (form == FileForm::kDos ? "dos " : "text ") << room_after);
      const std::string lead = Pattern(DiskTarget::kBufferSize - text.size() - room_after);
      Disk laid(form);
      Disk plain(form);
      laid.target->WriteChars(lead);
      plain.target->WriteChars(lead);
      int in_room = 0;
      // The text form gives an empty span with a null pointer, so no line fits it and each goes by
      // WriteLine.
      std::span<char> room = laid.target->LinesRoom();
      char* at = room.data();
      for (const std::string& line : {text, std::string("x"), text, text}) {
        if (line.size() + 2 <= static_cast<std::size_t>(room.data() + room.size() - at)) {
          at = std::copy(line.begin(), line.end(), at);
          *at++ = '\r';
          *at++ = '\n';
          ++in_room;
        } else {
          // The lines laid out must be handed over first: WriteLine adds at the target's own fill
          // and would write over them. The null pointer of an empty room must not be handed back.
          if (at != nullptr) laid.target->EndLinesInRoom(at);
          laid.target->WriteLine(line);
          // WriteLine has moved the fill and may have emptied the buffer, so the old room no
          // longer begins where the next line belongs.
          room = laid.target->LinesRoom();
          at = room.data();
        }
        plain.target->WriteLine(line);
      }
      if (at != nullptr) laid.target->EndLinesInRoom(at);
      EXPECT_EQ(laid.target->CurrentColumn(), 1);
      laid.target->Close();
      plain.target->Close();
      EXPECT_EQ(laid.record->bytes, plain.record->bytes);
      // Makes sure that the system's form did take lines in its room, as equal bytes alone would
      // not show it.
      EXPECT_EQ(in_room > 0, form == FileForm::kDos);
    }
  }
}

}  // namespace
}  // namespace brambler

namespace brambler {
namespace {

// "" stands for EndLine, a text after "\x01" for a whole line of it.
TEST(DiskTargetTest, TextFormIsTheDiskFormWithLineFeedsAndNoMark) {
  // The CR takes the buffer's last byte and stays there, as a full buffer is written out when more
  // bytes come. The LF that begins the next text can therefore still remove it.
  const std::string full_with_return = Pattern(DiskTarget::kBufferSize - 1) + "\r";
  // Pairs of CR and LF inside one text, split over two, and split between a text and a whole line.
  // After "x\r" the line end makes CR CR LF in the system's form; as text the CR of "x\r" stays
  // and the line end is the LF alone.
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"10 PRINT", "", "20 END", ""},
      {"'a\r\nb'", "", "x\r", "", "\n\r", ""},
      {"a\r", "\nb", "\r", "\n", "\r\r\n\n"},
      {"\x0c", "head", "", "", "\x0c\x0c"},
      {full_with_return, "\ntail", ""},
      {Pattern(DiskTarget::kBufferSize * 2 + 5), "", "\r\n"},
      {"\x01"
       "10 PRINT",
       "\x01"
       "x\r",
       "\x01"
       "\n\r",
       "a\r",
       "\x01"
       "\nb",
       "\x01"},
  };
  for (const std::vector<std::string>& texts : cases) {
    Disk dos(FileForm::kDos);
    Disk text(FileForm::kText);
    for (const std::string& piece : texts) {
      for (Disk* disk : {&dos, &text}) {
        if (piece.empty()) {
          disk->target->EndLine();
        } else if (piece.front() == '\x01') {
          disk->target->WriteLine(piece.substr(1));
        } else {
          disk->target->WriteChars(piece);
        }
      }
      // Compared after each piece: a CR that the text form drops must still start the count again.
      EXPECT_EQ(text.target->CurrentColumn(), dos.target->CurrentColumn());
    }
    dos.target->Close();
    text.target->Close();
    // The expected text is made from the other target's bytes, so the mark and the filler must be
    // gone as well as each CR before a LF.
    EXPECT_EQ(text.record->bytes, DosAsHostText(dos.record->bytes)) << texts.size();
    EXPECT_TRUE(text.record->closed);
  }
}

}  // namespace
}  // namespace brambler
