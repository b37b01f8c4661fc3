#pragma once

namespace brambler::keys {

// The character codes of the PC's keys that a keyboard line acts on; every
// other code is typed as it is. A key without a character gives
// KeySource::kNoCharacter.
inline constexpr int kWordLeft = 2;   // Ctrl with cursor left: beeps
inline constexpr int kBreak = 3;      // Ctrl-C, Ctrl-Break, the end of piped keys
inline constexpr int kCut = 5;        // Ctrl-End, Ctrl-E
inline constexpr int kWordRight = 6;  // Ctrl with cursor right: beeps
inline constexpr int kBackspace = 8;
inline constexpr int kTab = 9;
inline constexpr int kCtrlEnter = 10;  // beeps
inline constexpr int kHome = 11;       // beeps
inline constexpr int kCtrlHome = 12;   // beeps
inline constexpr int kEnter = 13;
inline constexpr int kEnd = 14;
inline constexpr int kInsert = 18;
inline constexpr int kEscape = 27;
inline constexpr int kRight = 28;
inline constexpr int kLeft = 29;
inline constexpr int kUp = 30;    // beeps
inline constexpr int kDown = 31;  // beeps
inline constexpr int kDelete = 127;

}  // namespace brambler::keys
