#pragma once

namespace brambler {

// Where the decoder takes its bytes: a terminal, or a script in tests.
class ByteReader {
 public:
  static constexpr int kTimeout = -1;
  static constexpr int kEnd = -2;  // end of input, or a stop signal

  virtual ~ByteReader() = default;
  // The next byte 0..255, kTimeout when none came within timeout_ms (a
  // negative timeout waits for ever), or kEnd. kEnd is given again and again.
  virtual int ReadByte(int timeout_ms) = 0;
};

// Turns the bytes a terminal sends into the PC's key codes: escape sequences
// of cursor and editing keys, a lone Esc, Backspace in both forms, and UTF-8
// characters of code page 437. All escape sequences are decoded here.
class KeyDecoder {
 public:
  // How long the bytes of one sequence may lag behind its first byte.
  static constexpr int kSequenceWaitMs = 50;

  int NextKey(ByteReader& in);

 private:
  int Read(ByteReader& in, int timeout_ms);
  int DecodeEscape(ByteReader& in);
  int DecodeCsi(ByteReader& in);
  int DecodeSs3(ByteReader& in);
  int DecodeUtf8(ByteReader& in, int lead);

  int pushed_back_ = ByteReader::kTimeout;
};

}  // namespace brambler
