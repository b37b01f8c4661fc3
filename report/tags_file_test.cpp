/*
 * Feeds small programs through ReadProgramBytes into a TagsFile and looks at the text a StringSink
 * received. Each test calls End before reading the sink, since the tags are written only there.
 */
#include "report/tags_file.h"

#include <gtest/gtest.h>

#include <string>

#include "testing/read_program_fixture.h"
#include "testing/string_sink.h"

namespace brambler {
namespace {

// Byte order puts 10, 100 and 1000 before 20, and H.BAS before src/G.BAS for the shared name FNA.
// REM, which has no number, and 30PRINT give no tag, and 40000 shows that a line above 32767 keeps
// its printed number.
TEST(TagsFileTest, TagsLinesAndFunctionsSortedByBytes) {
  StringSink sink;
  TagsFile tags(sink);
  // Line 1000 sits on text line 4: the line before it holds a line feed.
  EXPECT_TRUE(tags.AddFile(ReadProgramBytes("20 DEF FNA(X)=X\r\n100 DEF FNB$=\"\"\r\n10 A\nB\r\n"
                                            "1000 GOTO 20\r\nREM\r\n30PRINT\r\n40000 END\r\n\x1a"),
                           "src/G.BAS"));
  EXPECT_TRUE(tags.AddFile(ReadProgramBytes("5 DEF FNA(Y)=Y\r\n\x1a"), "H.BAS"));
  tags.End();
  EXPECT_EQ(sink.text,
            "!_TAG_FILE_FORMAT\t2\t/extended format/\n"
            "!_TAG_FILE_SORTED\t1\t/sorted by bytes/\n"
            "10\tsrc/G.BAS\t3;\"\tl\n"
            "100\tsrc/G.BAS\t2;\"\tl\n"
            "1000\tsrc/G.BAS\t5;\"\tl\n"
            "20\tsrc/G.BAS\t1;\"\tl\n"
            "40000\tsrc/G.BAS\t8;\"\tl\n"
            "5\tH.BAS\t1;\"\tl\n"
            "FNA\tH.BAS\t1;\"\tf\n"
            "FNA\tsrc/G.BAS\t1;\"\tf\n"
            "FNB$\tsrc/G.BAS\t2;\"\tf\n");
}

TEST(TagsFileTest, AMapKeptForTheChecksGivesTheSameTags) {
  const std::string program = "20 DEF FNA(X)=X\r\n100 DEF FNB$=\"\"\r\n10 A\nB\r\n\x1a";
  std::string tags[2];
  for (bool whole : {true, false}) {
    StringSink sink;
    TagsFile file(sink);
    file.AddFile(ReadProgramBytes(program, "G.BAS", "", whole), "G.BAS");
    file.End();
    // The bool picks the slot: 0 for false, 1 for true.
    tags[whole] = sink.text;
  }
  EXPECT_EQ(tags[false], tags[true]);
}

TEST(TagsFileTest, RefusesANameATagCannotHold) {
  StringSink sink;
  TagsFile tags(sink);
  EXPECT_FALSE(tags.AddFile(ReadProgramBytes("10 END\r\n\x1a"), "A\tB.BAS"));
  tags.End();
  // The header is written even so, which is why the text is searched and not expected to be empty.
  EXPECT_EQ(sink.text.find("B.BAS"), std::string::npos);
}

}  // namespace
}  // namespace brambler
