#include "platform/key_decoder.h"

#include <array>

#include "platform/cp437.h"
#include "platform/key_codes.h"
#include "platform/key_source.h"

namespace brambler {

namespace {

constexpr int kNone = KeySource::kNoCharacter;
constexpr int kMaxSequence = 32;
// The bytes a terminal sends for Esc and for Backspace.
constexpr int kEscByte = 27;
constexpr int kDelByte = 127;

bool WithCtrl(int modifier) { return modifier >= 2 && ((modifier - 1) & 4) != 0; }

// Cursor keys by the final letter that both CSI and SS3 forms share.
int LetterKey(int final_byte, bool ctrl) {
  switch (final_byte) {
    case 'A':
      return ctrl ? kNone : keys::kUp;
    case 'B':
      return ctrl ? kNone : keys::kDown;
    case 'C':
      return ctrl ? keys::kWordRight : keys::kRight;
    case 'D':
      return ctrl ? keys::kWordLeft : keys::kLeft;
    case 'H':
      return ctrl ? keys::kCtrlHome : keys::kHome;
    case 'F':
      return ctrl ? keys::kCut : keys::kEnd;
    default:
      return kNone;
  }
}

// Editing keys of the "ESC [ n ~" form; 7 and 8 are another terminal's Home and End.
int NumberedKey(int number, bool ctrl) {
  switch (number) {
    case 1:
    case 7:
      return ctrl ? keys::kCtrlHome : keys::kHome;
    case 4:
    case 8:
      return ctrl ? keys::kCut : keys::kEnd;
    case 2:
      return keys::kInsert;
    case 3:
      return keys::kDelete;
    default:
      return kNone;
  }
}

struct CsiParameters {
  std::array<int, 4> values{};
  int count = 0;

  void Add(int value) {
    if (count < static_cast<int>(values.size())) values[count++] = value;
  }
  int At(int index, int missing) const {
    return index < count && values[index] >= 0 ? values[index] : missing;
  }
};

int MapCsi(int final_byte, const CsiParameters& p) {
  switch (final_byte) {
    case '~':
    case '$':
      return NumberedKey(p.At(0, 0), WithCtrl(p.At(1, 1)));
    case '^':
    case '@':
      return NumberedKey(p.At(0, 0), true);
    default:
      // "ESC [ 1 ; 5 D" and the older "ESC [ 5 D" both carry the modifier.
      return LetterKey(final_byte, WithCtrl(p.count >= 2 ? p.At(1, 1) : p.At(0, 1)));
  }
}

}  // namespace

int KeyDecoder::NextKey(ByteReader& in) {
  int byte = Read(in, -1);
  if (byte < 0) return keys::kBreak;
  if (byte == kEscByte) return DecodeEscape(in);
  if (byte == kDelByte) return keys::kBackspace;
  if (byte == 0) return kNone;
  if (byte >= 128) return DecodeUtf8(in, byte);
  return byte;
}

int KeyDecoder::Read(ByteReader& in, int timeout_ms) {
  if (pushed_back_ != ByteReader::kTimeout) {
    int byte = pushed_back_;
    pushed_back_ = ByteReader::kTimeout;
    return byte;
  }
  return in.ReadByte(timeout_ms);
}

int KeyDecoder::DecodeEscape(ByteReader& in) {
  int byte = Read(in, kSequenceWaitMs);
  if (byte < 0) return keys::kEscape;
  if (byte == '[') return DecodeCsi(in);
  if (byte == 'O') return DecodeSs3(in);
  if (byte < 32) {
    // Esc, then a control key typed at once: both count.
    pushed_back_ = byte;
    return keys::kEscape;
  }
  return kNone;  // Alt with a key
}

int KeyDecoder::DecodeCsi(ByteReader& in) {
  CsiParameters parameters;
  int number = -1;
  bool unknown = false;
  for (int i = 0; i < kMaxSequence; ++i) {
    int byte = Read(in, kSequenceWaitMs);
    if (byte < 0) return kNone;
    if (i == 0 && byte == '[') {
      Read(in, kSequenceWaitMs);  // function keys of the Linux console
      return kNone;
    }
    if (byte >= '0' && byte <= '9') {
      number = (number < 0 ? 0 : number) % 1000 * 10 + (byte - '0');
    } else if (byte == ';') {
      parameters.Add(number);
      number = -1;
    } else if (byte == '$' && !unknown) {
      // Another terminal family ends its shifted editing keys with "$".
      parameters.Add(number);
      return MapCsi(byte, parameters);
    } else if (byte >= 0x20 && byte <= 0x3F) {
      unknown = true;  // private markers and intermediates: not a key we know
    } else if (byte >= 0x40 && byte <= 0x7E) {
      parameters.Add(number);
      return unknown ? kNone : MapCsi(byte, parameters);
    } else {
      pushed_back_ = byte;
      return kNone;
    }
  }
  return kNone;
}

int KeyDecoder::DecodeSs3(ByteReader& in) {
  int modifier = 1;
  for (int i = 0; i < kMaxSequence; ++i) {
    int byte = Read(in, kSequenceWaitMs);
    if (byte < 0) return kNone;
    if (byte >= '0' && byte <= '9') {
      modifier = byte - '0';
      continue;
    }
    switch (byte) {
      case 'M':
        return keys::kEnter;  // keypad Enter
      case 'c':
        return keys::kWordRight;  // Ctrl-right and Ctrl-left of another terminal family
      case 'd':
        return keys::kWordLeft;
      default:
        return LetterKey(byte, WithCtrl(modifier));
    }
  }
  return kNone;
}

int KeyDecoder::DecodeUtf8(ByteReader& in, int lead) {
  const Utf8Lead form = Utf8LeadOf(static_cast<std::uint8_t>(lead));
  if (form.following == 0) return kNone;
  char32_t code_point = static_cast<char32_t>(lead) & form.bits;
  for (int i = 0; i < form.following; ++i) {
    int byte = Read(in, kSequenceWaitMs);
    if (byte < 0) return kNone;
    if ((byte & 0xC0) != 0x80) {
      pushed_back_ = byte;
      return kNone;
    }
    code_point = (code_point << 6) | static_cast<char32_t>(byte & 0x3F);
  }
  if (!IsUtf8CodePoint(form, code_point)) return kNone;
  int code = Cp437FromCodePoint(code_point);
  return code < 0 ? kNone : code;
}

}  // namespace brambler
