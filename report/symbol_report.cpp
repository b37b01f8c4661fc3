#include "report/symbol_report.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

#ifdef __SSE2__
#include <emmintrin.h>
#endif
#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
// Full rows' pictures two and four at once, and a lone one in the
// three-operand form, where the processor has AVX2 (asked once a report; the
// build's target stays the baseline).
#define BRAMBLER_REPORT_AVX2 1
#endif

#include "platform/control_bytes.h"
#include "report/digit_pairs.h"
#include "report/print_layer.h"

namespace brambler {
namespace {

constexpr int kReportPageLimit = 56;
constexpr std::size_t kRefsPerLine = 7;
constexpr int kRefColumn = 16;
constexpr int kHeadingRefColumn = 20;
constexpr int kRuleLength = 79;
// "SYMBOL", blanks to kHeadingRefColumn, "REFERENCE LINE".
constexpr std::string_view kColumnHeading = "SYMBOL             REFERENCE LINE";
static_assert(kColumnHeading.find('R') == kHeadingRefColumn - 1);
constexpr std::size_t kPictureLength = 9;
constexpr std::size_t kIndent = kRefColumn - 1;
static_assert(std::endian::native == std::endian::little, "the first byte is the lowest");

// The last two digits as one word each, in memory order: as pairs behind
// hundreds, else with a blank for a tens' zero.
constexpr std::size_t kPairs = 100;
constexpr auto kLastPairs = [] {
  std::array<std::uint16_t, 2 * kPairs> pairs{};
  for (std::size_t i = 0; i < 2 * kPairs; ++i) {
    const std::size_t pair = i % kPairs;
    const char tens = i >= kPairs && pair < 10 ? ' ' : kDigitPairs[2 * pair];
    pairs[i] =
        static_cast<std::uint16_t>(static_cast<unsigned char>(tens) |
                                   static_cast<unsigned char>(kDigitPairs[2 * pair + 1]) << 8);
  }
  return pairs;
}();

// The picture "    #####" of each hundred of line numbers: four blanks and
// the hundreds right-aligned in the first three digit places, blank where
// the number has no digit; the eighth byte is the last pair's.
constexpr auto kHundredsPictures = [] {
  std::array<std::uint64_t, 65536 / 100 + 1> pictures{};
  for (unsigned hundreds = 0; hundreds < pictures.size(); ++hundreds) {
    char picture[sizeof(std::uint64_t)] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
    for (unsigned rest = hundreds, at = 6; rest != 0; rest /= 10, --at) {
      picture[at] = static_cast<char>('0' + rest % 10);
    }
    for (std::size_t at = 0; at < sizeof picture; ++at) {
      pictures[hundreds] |= std::uint64_t{static_cast<unsigned char>(picture[at])} << (8 * at);
    }
  }
  return pictures;
}();
// What a number of each hundred adds to itself to find its last pair in
// kLastPairs: the pair's kind less the hundreds, so that the pair is never
// worked out. Apart from the pictures, so that both are read by the hundreds
// as they are, with no shift.
constexpr auto kToLastPairs = [] {
  std::array<std::int64_t, kHundredsPictures.size()> to_last_pairs{};
  for (std::size_t hundreds = 0; hundreds < to_last_pairs.size(); ++hundreds) {
    to_last_pairs[hundreds] = static_cast<std::int64_t>(hundreds == 0 ? kPairs : 0) -
                              static_cast<std::int64_t>(100 * hundreds);
  }
  return to_last_pairs;
}();

// A reference's picture of nine bytes: its hundreds' eight at once, then the
// last pair over the eighth.
char* PutRefLine(char* picture, std::int16_t ref_line) {
  const unsigned value = static_cast<std::uint16_t>(ref_line);
  const unsigned hundreds = value / 100;
  std::memcpy(picture, &kHundredsPictures[hundreds], sizeof kHundredsPictures[hundreds]);
  std::memcpy(picture + 7, &kLastPairs[value + kToLastPairs[hundreds]], 2);
  return picture + kPictureLength;
}

// The target's room for rows, laid out from at on; at is nullptr while
// there is none.
struct RowRoom {
  char* at = nullptr;
  char* end = nullptr;
};

// Before anything else is written, what the rows took goes back to the target.
void GiveBack(PrintTarget& output, RowRoom& room) {
  if (room.at == nullptr) return;
  output.EndLinesInRoom(room.at);
  room = {};
}

void StartReportPageIfFull(PageLayout& page, RowRoom& room);

// The pictures of a line's references; a full line's count is known here,
// so that its loop is laid out whole.
template <std::size_t kCount>
char* PutRefLines(char* at, std::span<const std::int16_t, kCount> ref_lines) {
  for (std::int16_t ref_line : ref_lines) at = PutRefLine(at, ref_line);
  return at;
}

#ifdef __SSE2__
// Bytes 1 to 8 of a row's seven pictures from the lanes of their halves, two
// pictures a lane pair; lane 4 is the fourth reference again. Without a
// target of its own, so that the steps with AVX2 take it inline too.
[[gnu::always_inline]] inline void PutPictureHalves(char* at, __m128i first_two, __m128i next_two,
                                                    __m128i fourth_fifth, __m128i last_two) {
  const auto put_low = [at](std::size_t picture, __m128i two) {
    _mm_storel_epi64(reinterpret_cast<__m128i*>(at + kPictureLength * picture + 1), two);
  };
  const auto put_high = [at](std::size_t picture, __m128i two) {
    _mm_storeh_pi(reinterpret_cast<__m64*>(at + kPictureLength * picture + 1),
                  _mm_castsi128_ps(two));
  };
  put_low(0, first_two);
  put_high(1, first_two);
  put_low(2, next_two);
  put_high(3, next_two);
  put_high(4, fourth_fifth);
  put_low(5, last_two);
  put_high(6, last_two);
}

// The lanes of a full row's references: 0 to 3, then 3 to 6, by two loads
// that share the fourth, so that nothing past the row's references is read.
[[gnu::always_inline]] inline __m128i FullRowLanes(const std::int16_t* ref_lines) {
  const __m128i first = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(ref_lines));
  const __m128i last = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(ref_lines + 3));
  return _mm_unpacklo_epi64(first, last);
}

// A full line's pictures at once, a reference in each lane of 16 bits: its
// hundreds and last pair by exact multiplies and shifts, each two places as
// one word by one multiply more (the word of places a then b is n * 256 -
// 2559 * (n / 10) for n = 10 a + b), the places before the first digit blank, and
// each picture past its first blank by one store over a run of blanks, which
// reaches one byte past the last picture.
char* PutFullRefLines(char* at, std::span<const std::int16_t, kRefsPerLine> ref_lines) {
  static_assert(kRefsPerLine == 7 && kPictureLength == 9);
  const __m128i line = FullRowLanes(ref_lines.data());
  // The factor is hidden from the compiler, whose shifts and adds for a
  // known one take three to six steps where the multiply takes one.
  const auto times = [](__m128i x, short factor) {
    __m128i factors = _mm_set1_epi16(factor);
    __asm__ volatile("" : "+x"(factors));
    return _mm_mullo_epi16(x, factors);
  };
  const auto high_times = [](__m128i x, short factor) {
    return _mm_mulhi_epu16(x, _mm_set1_epi16(factor));
  };
  // A quarter's 25th is exact for every line, a tenth of at most 655 by 6554 / 65536.
  const __m128i hundreds = _mm_srli_epi16(high_times(_mm_srli_epi16(line, 2), 0x147b), 1);
  const __m128i pair = _mm_sub_epi16(line, times(hundreds, 100));
  const __m128i tens = _mm_srli_epi16(times(pair, 205), 11);
  const __m128i thousands = high_times(hundreds, 6554);
  const __m128i ten_thousands = high_times(thousands, 6554);
  const auto places = [times](__m128i number, __m128i tenth) {
    return _mm_sub_epi16(_mm_slli_epi16(number, 8), times(tenth, 2559));
  };
  // A place before the first digit is blank: 16 less than a digit's zero.
  const __m128i zero = _mm_setzero_si128();
  const auto blank_in = [zero](__m128i count, short at) {
    return _mm_and_si128(_mm_cmpeq_epi16(count, zero), _mm_set1_epi16(at));
  };
  const auto put = [](__m128i bytes, short add) {
    return _mm_add_epi16(bytes, _mm_set1_epi16(add));
  };
  // Bytes 1 to 8 of each picture as four words: three blanks, then the five places.
  const __m128i blanks = _mm_set1_epi16(0x2020);
  const __m128i ten_thousand_word =
      _mm_sub_epi16(put(_mm_slli_epi16(ten_thousands, 8), 0x3020), blank_in(ten_thousands, 0x1000));
  const __m128i hundred_word = _mm_sub_epi16(
      _mm_sub_epi16(
          _mm_sub_epi16(put(places(hundreds, thousands), 0x3030), times(ten_thousands, 10)),
          blank_in(thousands, 0x0010)),
      blank_in(hundreds, 0x1000));
  const __m128i unit_word = _mm_sub_epi16(put(places(pair, tens), 0x3030),
                                          blank_in(_mm_or_si128(hundreds, tens), 0x0010));
  const __m128i low_halves = _mm_unpacklo_epi16(blanks, ten_thousand_word);
  const __m128i high_halves = _mm_unpackhi_epi16(blanks, ten_thousand_word);
  const __m128i low_rests = _mm_unpacklo_epi16(hundred_word, unit_word);
  const __m128i high_rests = _mm_unpackhi_epi16(hundred_word, unit_word);
  const __m128i first_two = _mm_unpacklo_epi32(low_halves, low_rests);
  const __m128i next_two = _mm_unpackhi_epi32(low_halves, low_rests);
  const __m128i fourth_fifth = _mm_unpacklo_epi32(high_halves, high_rests);
  const __m128i last_two = _mm_unpackhi_epi32(high_halves, high_rests);
  const __m128i run = _mm_set1_epi8(' ');
  for (std::size_t piece = 0; piece < 64; piece += 16) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(at + piece), run);
  }
  PutPictureHalves(at, first_two, next_two, fourth_fifth, last_two);
  return at + kRefsPerLine * kPictureLength;
}
#else
char* PutFullRefLines(char* at, std::span<const std::int16_t, kRefsPerLine> ref_lines) {
  return PutRefLines(at, ref_lines);
}
#endif

// The pictures of a last line of fewer than a full line's references, each
// count laid out whole as well.
[[gnu::always_inline]] inline char* PutFewRefLines(char* at, SymbolTables::RefLines ref_lines) {
  static_assert(kRefsPerLine == 7);
  switch (ref_lines.size()) {
    case 1:
      return PutRefLines(at, ref_lines.first<1>());
    case 2:
      return PutRefLines(at, ref_lines.first<2>());
    case 3:
      return PutRefLines(at, ref_lines.first<3>());
    case 4:
      return PutRefLines(at, ref_lines.first<4>());
    case 5:
      return PutRefLines(at, ref_lines.first<5>());
    case 6:
      return PutRefLines(at, ref_lines.first<6>());
  }
  return at;
}

// The blanks before the reference column, one store for all: a row's first
// picture covers what is past them.
constexpr std::size_t kIndentStore = 16;
constexpr auto kIndentBlanks = [] {
  std::array<char, kIndentStore> blanks{};
  blanks.fill(' ');
  return blanks;
}();
static_assert(kIndent <= kIndentStore && kIndentStore <= kIndent + kPictureLength);
constexpr std::size_t kRowLength = kIndent + kRefsPerLine * kPictureLength;
// A row's room with its line end, where the blank a full line's pictures
// put past them falls too.
constexpr std::array<char, 2> kRowEnd = {kCarriageReturn, kLineFeed};
constexpr std::size_t kRowRoom = kRowLength + kRowEnd.size();

// The target's room where it holds a row at least; none where it does not.
RowRoom TakeRoom(PrintTarget& output) {
  const std::span<char> room = output.LinesRoom();
  if (room.size() < kRowRoom) return {};
  return {room.data(), room.data() + room.size()};
}

// The column heading below a page heading.
void PutColumnHeading(PageLayout& page) {
  PrintTarget& output = page.Output();
  // Where nothing can end the line early, the pieces are the line laid out once.
  if (output.LineWidth() == PrintTarget::kNoLimit && output.CurrentColumn() == 1) {
    output.WriteLine(kColumnHeading);
  } else {
    PrintText(output, "SYMBOL", Separator::Semicolon);
    PrintTab(output, kHeadingRefColumn);
    PrintText(output, "REFERENCE LINE", Separator::EndOfStatement);
  }
  page.CountLine();
}

// A page's column heading laid out in the room the target gives, which the
// rows then take as it is, where the heading would go out at once: no line
// written apart and no room given back and taken again for the first row.
void StartReportPageIfFull(PageLayout& page, RowRoom& room) {
  if (page.PageLineCount() <= kReportPageLimit) return;
  PrintTarget& output = page.Output();
  GiveBack(output, room);
  // The room the page heading was laid out in, kept rather than handed back and asked for again.
  const std::span<char> kept = page.StartSectionPage();
  if (!kept.empty()) {
    room = {kept.data(), kept.data() + kept.size()};
    if (kept.size() >= kRowRoom) {
      static_assert(kColumnHeading.size() + kRowEnd.size() <= kRowRoom);
      std::memcpy(room.at, kColumnHeading.data(), kColumnHeading.size());
      std::memcpy(room.at + kColumnHeading.size(), kRowEnd.data(), kRowEnd.size());
      room.at += kColumnHeading.size() + kRowEnd.size();
      page.CountLine();
      if (room.end - room.at < static_cast<std::ptrdiff_t>(kRowRoom)) GiveBack(output, room);
      return;
    }
    GiveBack(output, room);
  }
  PutColumnHeading(page);
}

#if defined(BRAMBLER_REPORT_AVX2)

#define BRAMBLER_REPORT_AVX2_INLINE [[gnu::always_inline, gnu::target("avx2")]] inline

// The words the rows' steps with AVX2 add, multiply and mask by, a register's
// width each, read from memory: made in place, each would take three steps.
enum PictureWord : std::size_t {
  kQuarter25th,
  kHundred,
  kPairTenth,
  kTenth,
  kPlacesTenth,
  kTen,
  kTenThousandDigit,
  kDigits,
  kHighBlank,
  kLowBlank,
  kBlanks,
  kPictureWords
};
constexpr std::size_t kWordLanes = 16;
alignas(32) constexpr auto kPictureWordLanes = [] {
  constexpr std::array<std::uint16_t, kPictureWords> words = {
      0x147b, 100, 205, 6554, 2559, 10, 0x3020, 0x3030, 0x1000, 0x0010, 0x2020};
  std::array<std::uint16_t, kPictureWords * kWordLanes> lanes{};
  for (std::size_t at = 0; at < lanes.size(); ++at) lanes[at] = words[at / kWordLanes];
  return lanes;
}();

BRAMBLER_REPORT_AVX2_INLINE __m256i WordOf(const std::uint16_t* lanes, PictureWord word) {
  return _mm256_load_si256(reinterpret_cast<const __m256i*>(lanes + word * kWordLanes));
}
// Two places as one word, as in PutFullRefLines.
BRAMBLER_REPORT_AVX2_INLINE __m256i Places(const std::uint16_t* lanes, __m256i number,
                                           __m256i tenth) {
  return _mm256_sub_epi16(_mm256_slli_epi16(number, 8),
                          _mm256_mullo_epi16(tenth, WordOf(lanes, kPlacesTenth)));
}
BRAMBLER_REPORT_AVX2_INLINE __m256i BlankIn(const std::uint16_t* lanes, __m256i count,
                                            PictureWord blank) {
  return _mm256_and_si256(_mm256_cmpeq_epi16(count, _mm256_setzero_si256()), WordOf(lanes, blank));
}

// Hidden from the compiler, which would make the words in place.
BRAMBLER_REPORT_AVX2_INLINE const std::uint16_t* PictureWords() {
  const std::uint16_t* lanes = kPictureWordLanes.data();
  __asm__("" : "+r"(lanes));
  return lanes;
}

BRAMBLER_REPORT_AVX2_INLINE __m128i HalfWordOf(const std::uint16_t* lanes, PictureWord word) {
  return _mm_load_si128(reinterpret_cast<const __m128i*>(lanes + word * kWordLanes));
}

// One full row by PutFullRefLines' steps with the words read from memory, in
// the three-operand form of the same instructions, which copies no register
// before it changes one.
[[gnu::target("avx2")]] char* PutFullRowWithAvx2(
    char* at, std::span<const std::int16_t, kRefsPerLine> ref_lines) {
  const std::uint16_t* const lanes = PictureWords();
  const __m128i line = FullRowLanes(ref_lines.data());
  const __m128i hundreds =
      _mm_srli_epi16(_mm_mulhi_epu16(_mm_srli_epi16(line, 2), HalfWordOf(lanes, kQuarter25th)), 1);
  const __m128i pair = _mm_sub_epi16(line, _mm_mullo_epi16(hundreds, HalfWordOf(lanes, kHundred)));
  const __m128i tens = _mm_srli_epi16(_mm_mullo_epi16(pair, HalfWordOf(lanes, kPairTenth)), 11);
  const __m128i thousands = _mm_mulhi_epu16(hundreds, HalfWordOf(lanes, kTenth));
  const __m128i ten_thousands = _mm_mulhi_epu16(thousands, HalfWordOf(lanes, kTenth));
  const __m128i places_tenth = HalfWordOf(lanes, kPlacesTenth);
  const __m128i zero = _mm_setzero_si128();
  const __m128i high_blank = HalfWordOf(lanes, kHighBlank);
  const __m128i low_blank = HalfWordOf(lanes, kLowBlank);
  const __m128i digits = HalfWordOf(lanes, kDigits);
  const __m128i blanks = HalfWordOf(lanes, kBlanks);
  const __m128i ten_thousand_word = _mm_sub_epi16(
      _mm_add_epi16(_mm_slli_epi16(ten_thousands, 8), HalfWordOf(lanes, kTenThousandDigit)),
      _mm_and_si128(_mm_cmpeq_epi16(ten_thousands, zero), high_blank));
  const __m128i hundred_places =
      _mm_sub_epi16(_mm_slli_epi16(hundreds, 8), _mm_mullo_epi16(thousands, places_tenth));
  const __m128i hundred_word = _mm_sub_epi16(
      _mm_sub_epi16(_mm_sub_epi16(_mm_add_epi16(hundred_places, digits),
                                  _mm_mullo_epi16(ten_thousands, HalfWordOf(lanes, kTen))),
                    _mm_and_si128(_mm_cmpeq_epi16(thousands, zero), low_blank)),
      _mm_and_si128(_mm_cmpeq_epi16(hundreds, zero), high_blank));
  const __m128i unit_places =
      _mm_sub_epi16(_mm_slli_epi16(pair, 8), _mm_mullo_epi16(tens, places_tenth));
  const __m128i unit_word =
      _mm_sub_epi16(_mm_add_epi16(unit_places, digits),
                    _mm_and_si128(_mm_cmpeq_epi16(_mm_or_si128(hundreds, tens), zero), low_blank));
  const __m128i low_halves = _mm_unpacklo_epi16(blanks, ten_thousand_word);
  const __m128i high_halves = _mm_unpackhi_epi16(blanks, ten_thousand_word);
  const __m128i low_rests = _mm_unpacklo_epi16(hundred_word, unit_word);
  const __m128i high_rests = _mm_unpackhi_epi16(hundred_word, unit_word);
  const __m256i run = _mm256_broadcastsi128_si256(blanks);
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(at), run);
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(at + 32), run);
  PutPictureHalves(
      at, _mm_unpacklo_epi32(low_halves, low_rests), _mm_unpackhi_epi32(low_halves, low_rests),
      _mm_unpacklo_epi32(high_halves, high_rests), _mm_unpackhi_epi32(high_halves, high_rests));
  return at + kRefsPerLine * kPictureLength;
}

// Two full rows at once, by PutFullRefLines' steps with the first row's
// references in the low half of each register and the second's in the high:
// the first row's pictures from at and its line end, the second row's blanks
// before the reference column and its pictures. Gives the second row's end,
// where its line end goes; the room holds both rows.
BRAMBLER_REPORT_AVX2_INLINE char* LayTwoFullRows(char* at, const std::int16_t* ref_lines,
                                                 const std::uint16_t* lanes) {
  static_assert(kRefsPerLine == 7 && kPictureLength == 9 && kRowRoom == 80);
  const __m256i line =
      _mm256_set_m128i(FullRowLanes(ref_lines + kRefsPerLine), FullRowLanes(ref_lines));
  const __m256i hundreds = _mm256_srli_epi16(
      _mm256_mulhi_epu16(_mm256_srli_epi16(line, 2), WordOf(lanes, kQuarter25th)), 1);
  const __m256i pair =
      _mm256_sub_epi16(line, _mm256_mullo_epi16(hundreds, WordOf(lanes, kHundred)));
  const __m256i tens = _mm256_srli_epi16(_mm256_mullo_epi16(pair, WordOf(lanes, kPairTenth)), 11);
  const __m256i thousands = _mm256_mulhi_epu16(hundreds, WordOf(lanes, kTenth));
  const __m256i ten_thousands = _mm256_mulhi_epu16(thousands, WordOf(lanes, kTenth));
  const __m256i blanks = WordOf(lanes, kBlanks);
  const __m256i ten_thousand_word = _mm256_sub_epi16(
      _mm256_add_epi16(_mm256_slli_epi16(ten_thousands, 8), WordOf(lanes, kTenThousandDigit)),
      BlankIn(lanes, ten_thousands, kHighBlank));
  const __m256i hundred_word = _mm256_sub_epi16(
      _mm256_sub_epi16(_mm256_sub_epi16(_mm256_add_epi16(Places(lanes, hundreds, thousands),
                                                         WordOf(lanes, kDigits)),
                                        _mm256_mullo_epi16(ten_thousands, WordOf(lanes, kTen))),
                       BlankIn(lanes, thousands, kLowBlank)),
      BlankIn(lanes, hundreds, kHighBlank));
  const __m256i unit_word =
      _mm256_sub_epi16(_mm256_add_epi16(Places(lanes, pair, tens), WordOf(lanes, kDigits)),
                       BlankIn(lanes, _mm256_or_si256(hundreds, tens), kLowBlank));
  const __m256i low_halves = _mm256_unpacklo_epi16(blanks, ten_thousand_word);
  const __m256i high_halves = _mm256_unpackhi_epi16(blanks, ten_thousand_word);
  const __m256i low_rests = _mm256_unpacklo_epi16(hundred_word, unit_word);
  const __m256i high_rests = _mm256_unpackhi_epi16(hundred_word, unit_word);
  const __m256i first_two = _mm256_unpacklo_epi32(low_halves, low_rests);
  const __m256i next_two = _mm256_unpackhi_epi32(low_halves, low_rests);
  const __m256i fourth_fifth = _mm256_unpacklo_epi32(high_halves, high_rests);
  const __m256i last_two = _mm256_unpackhi_epi32(high_halves, high_rests);
  // Blanks over both rows from the first picture to the second row's last
  // byte before its line end, then the first row's line end over them.
  constexpr std::size_t kRowsEnd = kRowRoom + kRefsPerLine * kPictureLength;
  for (std::size_t piece = 0; piece + 32 < kRowsEnd; piece += 32) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(at + piece), blanks);
  }
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(at + kRowsEnd - 32), blanks);
  std::memcpy(at + kRefsPerLine * kPictureLength, kRowEnd.data(), kRowEnd.size());
  PutPictureHalves(at, _mm256_castsi256_si128(first_two), _mm256_castsi256_si128(next_two),
                   _mm256_castsi256_si128(fourth_fifth), _mm256_castsi256_si128(last_two));
  PutPictureHalves(at + kRowRoom, _mm256_extracti128_si256(first_two, 1),
                   _mm256_extracti128_si256(next_two, 1), _mm256_extracti128_si256(fourth_fifth, 1),
                   _mm256_extracti128_si256(last_two, 1));
  return at + kRowsEnd;
}

[[gnu::target("avx2")]] char* PutTwoFullRows(
    char* at, std::span<const std::int16_t, 2 * kRefsPerLine> ref_lines) {
  return LayTwoFullRows(at, ref_lines.data(), PictureWords());
}

// Four full rows by two calls' steps in one: the second row's line end and
// the third's blanks before the reference column between them.
[[gnu::target("avx2")]] char* PutFourFullRows(
    char* at, std::span<const std::int16_t, 4 * kRefsPerLine> ref_lines) {
  const std::uint16_t* const lanes = PictureWords();
  char* const second_end = LayTwoFullRows(at, ref_lines.data(), lanes);
  std::memcpy(second_end, kRowEnd.data(), kRowEnd.size());
  std::memcpy(second_end + kRowEnd.size(), kIndentBlanks.data(), kIndentStore);
  return LayTwoFullRows(second_end + kRowEnd.size() + kIndent, ref_lines.data() + 2 * kRefsPerLine,
                        lanes);
}
#endif

// A symbol's text of at most kIndent bytes over the row's blanks, by two
// loads and two stores that may overlap, laid out in the row's own steps
// rather than by a call.
[[gnu::always_inline]] inline void PutSymbolText(char* row, std::string_view text) {
  static_assert(kIndent < 2 * sizeof(std::uint64_t));
  const auto pair = [row, text](auto word) {
    constexpr std::size_t kWord = sizeof word;
    decltype(word) last;
    std::memcpy(&word, text.data(), kWord);
    std::memcpy(&last, text.data() + text.size() - kWord, kWord);
    std::memcpy(row, &word, kWord);
    std::memcpy(row + text.size() - kWord, &last, kWord);
  };
  if (text.size() >= sizeof(std::uint64_t)) {
    pair(std::uint64_t{});
  } else if (text.size() >= sizeof(std::uint32_t)) {
    pair(std::uint32_t{});
  } else {
    for (std::size_t at = 0; at < text.size(); ++at) row[at] = text[at];
  }
}

// Each output line of a symbol goes to the target as one text: the symbol
// and the blanks up to the reference column where they fit before it, as
// PrintText and PrintTab would write them, then the references. A line's end
// leaves the target at the first column, so that only the symbol's own text
// can leave it elsewhere. room: the target's room for rows, kept from row to
// row and symbol to symbol while nothing else is written; a row is laid out
// there where there is one.
// rows_begun: the symbol's first rows are out already, each ended at the
// first column, and tab_is_blanks holds; ref_lines are the rest.
void PrintSymbol(std::string_view symbol_text, SymbolTables::RefLines ref_lines, bool tab_is_blanks,
                 PageLayout& page, RowRoom& room, bool rows_begun = false) {
  PrintTarget& output = page.Output();
  bool symbol_first = !rows_begun && !ref_lines.empty() && tab_is_blanks &&
                      symbol_text.size() <= kIndent &&
                      (room.at != nullptr || output.CurrentColumn() == 1);
  if (!symbol_first && !rows_begun) {
    GiveBack(output, room);
    PrintText(output, symbol_text, Separator::Semicolon);
  }
  if (ref_lines.empty()) return;
  bool line_start = symbol_first || rows_begun || (tab_is_blanks && output.CurrentColumn() == 1);
  char own_row[kRowRoom];
  while (true) {
    if (!line_start) {
      GiveBack(output, room);
      PrintTab(output, kRefColumn);
    }
    if (room.at == nullptr) room = TakeRoom(output);
    char* const row = room.at != nullptr ? room.at : own_row;
    char* at = row;
    if (line_start) {
      std::memcpy(row, kIndentBlanks.data(), kIndentStore);
      if (symbol_first) PutSymbolText(row, symbol_text);
      at += kIndent;
    }
    const bool full = ref_lines.size() >= kRefsPerLine;
    at =
        full ? PutFullRefLines(at, ref_lines.first<kRefsPerLine>()) : PutFewRefLines(at, ref_lines);
    const auto length = static_cast<std::size_t>(at - row);
    if (room.at != nullptr) {
      std::memcpy(row + length, kRowEnd.data(), kRowEnd.size());
      room.at = row + length + kRowEnd.size();
      if (room.end - room.at < static_cast<std::ptrdiff_t>(kRowRoom)) GiveBack(output, room);
    } else {
      output.WriteLine(std::string_view(row, length));
    }
    page.CountLine();
    if (!full) return;
    StartReportPageIfFull(page, room);
    ref_lines = ref_lines.subspan(kRefsPerLine);
    if (ref_lines.empty()) return;
    symbol_first = false;
    line_start = tab_is_blanks;
  }
}

// The pictures of a row from row's reference column on, or of two full rows
// at once (kTwoRows) where the room and the page hold both, or of four
// (kFourRows, for the long symbols' rows past a break) where they hold four:
// gives where the last row's line end goes. Of several, the references of
// all rows but the last are passed over and their lines counted.
template <bool kTwoRows, bool kFourRows = false>
[[gnu::always_inline]] inline char* PutRowPictures(char* row, SymbolTables::RefLines& ref_lines,
                                                   bool full, PageLayout& page,
                                                   const RowRoom& room) {
#if defined(BRAMBLER_REPORT_AVX2)
  if constexpr (kTwoRows) {
    if (ref_lines.size() >= 2 * kRefsPerLine &&
        room.end - row >= static_cast<std::ptrdiff_t>(2 * kRowRoom) &&
        page.PageLineCount() < kReportPageLimit) {
      if (kFourRows && ref_lines.size() >= 4 * kRefsPerLine &&
          room.end - row >= static_cast<std::ptrdiff_t>(4 * kRowRoom) &&
          page.PageLineCount() < kReportPageLimit - 2) {
        char* const at = PutFourFullRows(row + kIndent, ref_lines.first<4 * kRefsPerLine>());
        for (int line = 0; line < 3; ++line) page.CountLine();
        ref_lines = ref_lines.subspan(3 * kRefsPerLine);
        return at;
      }
      char* const at = PutTwoFullRows(row + kIndent, ref_lines.first<2 * kRefsPerLine>());
      page.CountLine();
      ref_lines = ref_lines.subspan(kRefsPerLine);
      return at;
    }
  }
  if constexpr (kTwoRows) {
    if (full) return PutFullRowWithAvx2(row + kIndent, ref_lines.first<kRefsPerLine>());
  }
#else
  static_assert(!kTwoRows);
#endif
  return full ? PutFullRefLines(row + kIndent, ref_lines.first<kRefsPerLine>())
              : PutFewRefLines(row + kIndent, ref_lines);
}

// Out of line, so that the rows' steps keep to the registers a call may
// change: the room's end, the page's, and the rows past them, each laid out
// in the room taken again as PrintSymbol would lay it, by steps of their own.
template <bool kTwoRows>
[[gnu::noinline]] void EndRowsInRoom(PageLayout& page, RowRoom& room, SymbolTables::RefLines rest,
                                     bool full) {
  PrintTarget& output = page.Output();
  while (true) {
    if (room.end - room.at < static_cast<std::ptrdiff_t>(kRowRoom)) GiveBack(output, room);
    if (!full) return;
    StartReportPageIfFull(page, room);
    if (rest.empty()) return;
    if (room.at == nullptr) room = TakeRoom(output);
    full = rest.size() >= kRefsPerLine;
    if (room.at == nullptr) {
      // A row of its own where the room is short of one; the next finds room again.
      PrintSymbol({}, rest.first(full ? kRefsPerLine : rest.size()), true, page, room, true);
      if (full) rest = rest.subspan(kRefsPerLine);
      continue;
    }
    char* const row = room.at;
    std::memcpy(row, kIndentBlanks.data(), kIndentStore);
    char* const at = PutRowPictures<kTwoRows, kTwoRows>(row, rest, full, page, room);
    std::memcpy(at, kRowEnd.data(), kRowEnd.size());
    room.at = at + kRowEnd.size();
    page.CountLine();
    if (full) rest = rest.subspan(kRefsPerLine);
  }
}

// A symbol laid out in the room the rows before it left, as PrintSymbol
// would, while the room and the page last: the common symbol, taken without
// the registers that the whole walk of a symbol saves and restores. False,
// with nothing written, where the symbol needs more than this.
template <bool kTwoRows>
[[gnu::always_inline]] inline bool PutSymbolInRoom(std::string_view symbol_text,
                                                   SymbolTables::RefLines ref_lines,
                                                   bool tab_is_blanks, PageLayout& page,
                                                   RowRoom& room) {
  // The room holds a row whenever it is kept.
  char* row = room.at;
  if (row == nullptr || !tab_is_blanks || symbol_text.size() > kIndent || ref_lines.empty() ||
      page.PageLineCount() > kReportPageLimit) {
    return false;
  }
  std::memcpy(row, kIndentBlanks.data(), kIndentStore);
  PutSymbolText(row, symbol_text);
  while (true) {
    const bool full = ref_lines.size() >= kRefsPerLine;
    char* const at = PutRowPictures<kTwoRows>(row, ref_lines, full, page, room);
    std::memcpy(at, kRowEnd.data(), kRowEnd.size());
    room.at = at + kRowEnd.size();
    page.CountLine();
    if (full) ref_lines = ref_lines.subspan(kRefsPerLine);
    // A full row starts the next page where it filled this one.
    if (room.end - room.at < static_cast<std::ptrdiff_t>(kRowRoom) ||
        (full && page.PageLineCount() > kReportPageLimit)) {
      EndRowsInRoom<kTwoRows>(page, room, ref_lines, full);
      return true;
    }
    if (!full || ref_lines.empty()) return true;
    row = room.at;
    std::memcpy(row, kIndentBlanks.data(), kIndentStore);
  }
}

// A symbol by every step: a stop, a page to start, its own text or tab, rows
// of their own. Once the page is started, a symbol that the room the target
// gives holds is laid out there by the symbol's own steps again.
template <bool kTwoRows>
[[gnu::noinline]] void VisitSymbol(std::string_view symbol_text, SymbolTables::RefLines ref_lines,
                                   bool tab_is_blanks, PageLayout& page, RowRoom& room,
                                   const StopSignals* stops) {
  if (stops != nullptr && stops->Caught() != 0) {
    GiveBack(page.Output(), room);
    stops->ThrowIfCaught();
  }
  StartReportPageIfFull(page, room);
  // A kept room leaves the target at the first column, as the rows need.
  if (room.at == nullptr && page.Output().CurrentColumn() == 1) room = TakeRoom(page.Output());
  if (PutSymbolInRoom<kTwoRows>(symbol_text, ref_lines, tab_is_blanks, page, room)) return;
  PrintSymbol(symbol_text, ref_lines, tab_is_blanks, page, room);
}

// Every symbol of the store, two full rows at once where kTwoRows. What does
// not change is held in the visit itself, read by one load each; a tab that
// is not blanks takes every symbol by every step, so the common visit need
// not test it.
template <bool kTwoRows>
void PrintSymbols(const SymbolTables& store, bool tab_is_blanks, PageLayout& page, RowRoom& room,
                  const StopSignals* stops) {
  if (!tab_is_blanks) {
    store.VisitSymbols(
        [stops, &page, &room](std::string_view symbol_text, SymbolTables::RefLines ref_lines) {
          VisitSymbol<kTwoRows>(symbol_text, ref_lines, false, page, room, stops);
        });
    return;
  }
  // Whether there are stop signals to test is told once as well.
  const auto visit_each = [&]<bool kStops>() {
    store.VisitSymbols(
        [stops, &page, &room](std::string_view symbol_text, SymbolTables::RefLines ref_lines) {
          if ((!kStops || stops->Caught() == 0) &&
              PutSymbolInRoom<kTwoRows>(symbol_text, ref_lines, true, page, room)) {
            return;
          }
          VisitSymbol<kTwoRows>(symbol_text, ref_lines, true, page, room, stops);
        });
  };
  if (stops != nullptr) {
    visit_each.template operator()<true>();
  } else {
    visit_each.template operator()<false>();
  }
}

void PrintTotals(const SymbolTables& store, float line_total, float byte_total,
                 PrintTarget& output) {
  PrintText(output, std::string(kRuleLength, '='), Separator::EndOfStatement);
  PrintText(output, "LINES: ", Separator::Semicolon);
  PrintNumber(output, line_total, Separator::Semicolon);
  PrintText(output, "    BYTES: ", Separator::Semicolon);
  PrintNumber(output, byte_total, Separator::Semicolon);
  PrintText(output, "     SYMBOLS: ", Separator::Semicolon);
  PrintCount(output, store.SymbolCount(), Separator::Semicolon);
  PrintText(output, "    REFERENCES: ", Separator::Semicolon);
  PrintCount(output, store.ReferenceCount(), Separator::EndOfStatement);
}

}  // namespace

void PrintSymbolReport(const SymbolTables& store, float line_total, float byte_total,
                       PageLayout& page, const StopSignals* stops) {
  page.StartSection();
  // A target's width stays as it is for the report.
  const bool tab_is_blanks = kRefColumn <= page.Output().LineWidth();
  RowRoom room;
#if defined(BRAMBLER_REPORT_AVX2)
  if (__builtin_cpu_supports("avx2")) {
    PrintSymbols<true>(store, tab_is_blanks, page, room, stops);
  } else {
    PrintSymbols<false>(store, tab_is_blanks, page, room, stops);
  }
#else
  PrintSymbols<false>(store, tab_is_blanks, page, room, stops);
#endif
  GiveBack(page.Output(), room);
  PrintTotals(store, line_total, byte_total, page.Output());
}

}  // namespace brambler
