/*
 * Checks the key decoder by feeding it scripted bytes in place of a terminal. Most cases go
 * through a table: the text becomes byte values, Decode runs a fresh decoder over them until the
 * break at the end, and the keys are compared. The pause tests script a wait that runs out, or the
 * end of the input, at a chosen place, since what a lone Esc means depends on what follows in
 * time.
 */
#include "platform/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/key_source.h"

namespace brambler {
namespace {

constexpr int kNone = KeySource::kNoCharacter;
constexpr int kPause = -1;  // no byte comes within the wait

// Bytes as a terminal would send them, with pauses between keys.
class ScriptedBytes : public ByteReader {
 public:
  explicit ScriptedBytes(std::vector<int> script) : script_(std::move(script)) {}

  int ReadByte(int timeout_ms) override {
    waits.push_back(timeout_ms);
    // The end does not move next_, so it is given on every later call, as ByteReader asks.
    if (next_ == script_.size()) return kEnd;
    int byte = script_[next_++];
    return byte == kPause ? kTimeout : byte;
  }

  // The timeout of each call in order, calls at the end of the script included.
  std::vector<int> waits;

 private:
  std::vector<int> script_;
  std::size_t next_ = 0;
};

std::vector<int> Bytes(std::string_view text) {
  std::vector<int> bytes;
  // Through unsigned char, since where char is signed a byte such as 0xC3 would turn negative and
  // pass for a time-out or the end.
  for (char c : text) bytes.push_back(static_cast<unsigned char>(c));
  return bytes;
}

// Decodes keys until the break that the end of the script gives.
std::vector<int> Decode(std::vector<int> script) {
  ScriptedBytes bytes(std::move(script));
  KeyDecoder decoder;
  std::vector<int> keys;
  // A break ends the loop, so a script with byte 3 inside it is decoded only up to there. The
  // limit of 20 keys stops a decoder that never gives a break. The loop runs at least once, so
  // there is a key to pop.
  for (int key = 0; key != 3 && keys.size() < 20;) keys.push_back(key = decoder.NextKey(bytes));
  keys.pop_back();
  return keys;
}

struct DecodeCase {
  // Becomes part of the test's name, so it must be unique and hold only letters, digits and
  // underscores.
  const char* name;
  std::string bytes;
  std::vector<int> keys;
};

class KeyDecoderTest : public testing::TestWithParam<DecodeCase> {};

TEST_P(KeyDecoderTest, Decodes) { EXPECT_EQ(Decode(Bytes(GetParam().bytes)), GetParam().keys); }

// The NUL case builds its string by length, as a literal would end at the NUL. In "ESC [ 5 D" the
// 5 is the modifier: 5 - 1 has the bit 4 of Ctrl, which gives 2. The overlong bytes E0 81 81 add
// up to 65 and must not come out as 'A'. Where a sequence breaks off, the byte that broke it must
// still arrive as the next key.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyDecoderTest,
    testing::Values(
        DecodeCase{"Plain", "a1 ~", {'a', '1', ' ', '~'}},
        DecodeCase{
            "EnterAndControls", "\r\x01\x05\x0e\x12\x1c\x1d\t", {13, 1, 5, 14, 18, 28, 29, 9}},
        DecodeCase{"BackspaceBothForms", "\x7f\x08", {8, 8}},
        DecodeCase{"NulGivesNoCharacter", std::string(1, '\0'), {kNone}},
        DecodeCase{"Arrows", "\x1b[A\x1b[B\x1b[C\x1b[D", {30, 31, 28, 29}},
        DecodeCase{"ApplicationArrows", "\x1bOA\x1bOB\x1bOC\x1bOD", {30, 31, 28, 29}},
        DecodeCase{"Delete", "\x1b[3~", {127}}, DecodeCase{"Insert", "\x1b[2~", {18}},
        DecodeCase{"End", "\x1b[F\x1bOF\x1b[4~\x1b[8~", {14, 14, 14, 14}},
        DecodeCase{"Home", "\x1b[H\x1bOH\x1b[1~\x1b[7~", {11, 11, 11, 11}},
        DecodeCase{"CtrlEnd", "\x1b[1;5F\x1b[4;5~\x1b[8^", {5, 5, 5}},
        DecodeCase{"CtrlHome", "\x1b[1;5H\x1b[1;5~\x1b[7^", {12, 12, 12}},
        DecodeCase{"CtrlArrows", "\x1b[1;5D\x1b[1;5C\x1b[5D\x1bOd\x1bOc", {2, 6, 2, 2, 6}},
        DecodeCase{"ShiftedArrowsAreArrows", "\x1b[1;2D", {29}},
        DecodeCase{"ShiftedEditingKeysOfRxvt", "\x1b[3$\x1b[8$x", {127, 14, 'x'}},
        DecodeCase{"FunctionKeys",
                   "\x1bOP\x1b[15~\x1b[1;2P\x1b[[A\x1b[5~\x1b[Z",
                   {kNone, kNone, kNone, kNone, kNone, kNone}},
        DecodeCase{"PrivateSequence", "\x1b[?1u", {kNone}},
        DecodeCase{"KeyAfterASequenceIsIntact", "\x1b[Ab", {30, 'b'}},
        DecodeCase{"AltKey", "\x1bx", {kNone}},
        DecodeCase{"EscThenEnterTypedAtOnce", "\x1b\r", {27, 13}},
        DecodeCase{"BrokenSequenceKeepsItsControlByte", "\x1b[1\r", {kNone, 13}},
        DecodeCase{
            "Utf8OfCodePage437", "\xc3\xa9\xe2\x96\x91\xc2\xa0\xc3\x87", {130, 176, 255, 128}},
        DecodeCase{"Utf8NotInCodePage437",
                   "\xe2\x82\xac\xf0\x9f\x98\x80\xe2\x98\xba",
                   {kNone, kNone, kNone}},
        DecodeCase{"StrayContinuationByte", "\x80z", {kNone, 'z'}},
        DecodeCase{"TruncatedUtf8KeepsTheNextKey", "\xc3z", {kNone, 'z'}},
        DecodeCase{"OverlongUtf8", "\xe0\x81\x81", {kNone}},
        DecodeCase{"Latin1ByteIsNotUtf8", "\xe9z", {kNone, 'z'}}),
    [](const testing::TestParamInfo<DecodeCase>& info) { return info.param.name; });

TEST(KeyDecoderPauseTest, ALoneEscIsEscOnceTheWaitRunsOut) {
  ScriptedBytes bytes({27, kPause, 'a'});
  KeyDecoder decoder;
  EXPECT_EQ(decoder.NextKey(bytes), 27);
  // The first byte is awaited without limit, the one after Esc only briefly.
  EXPECT_EQ(bytes.waits, (std::vector<int>{-1, KeyDecoder::kSequenceWaitMs}));
  EXPECT_EQ(decoder.NextKey(bytes), 'a');
}

TEST(KeyDecoderPauseTest, EscTwiceIsTwoEscs) {
  // The first Esc pushes the second back, which then starts a sequence of its own and meets the
  // pause.
  EXPECT_EQ(Decode({27, 27, kPause}), (std::vector<int>{27, 27}));
}

TEST(KeyDecoderPauseTest, EscAtTheEndOfTheInputIsEscThenBreak) {
  ScriptedBytes bytes({27});
  KeyDecoder decoder;
  EXPECT_EQ(decoder.NextKey(bytes), 27);
  EXPECT_EQ(decoder.NextKey(bytes), 3);
  EXPECT_EQ(decoder.NextKey(bytes), 3);
}

TEST(KeyDecoderPauseTest, ASequenceCutShortByAPauseIsNoCharacter) {
  // The bytes already read are dropped with the sequence, so 'q' starts afresh.
  EXPECT_EQ(Decode({27, '[', '1', kPause, 'q'}), (std::vector<int>{kNone, 'q'}));
}

}  // namespace
}  // namespace brambler
