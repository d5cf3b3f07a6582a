// The PC's extended keys by name: the scan code that follows the zero byte of "\0" + scan.
#pragma once

#include <string>

namespace platform {

enum class Key : unsigned char {
  AltX = 0x2D,
  AltN = 0x31,
  F1 = 0x3B,
  F2 = 0x3C,
  F3 = 0x3D,
  F4 = 0x3E,
  F5 = 0x3F,
  F6 = 0x40,
  F7 = 0x41,
  F8 = 0x42,
  F9 = 0x43,
  F10 = 0x44,
  Home = 0x47,
  Up = 0x48,
  PgUp = 0x49,
  Left = 0x4B,
  Centre = 0x4C,  // keypad 5
  Right = 0x4D,
  End = 0x4F,
  Down = 0x50,
  PgDn = 0x51,
  Insert = 0x52,
  Delete = 0x53,
};

// The key as the keyboard gives it: "\0" + scan code.
inline std::string Extended(Key k) { return std::string(1, '\0') + static_cast<char>(k); }
// The key's code as KeyCode gives it: the scan code times 256.
constexpr int KeyCodeOf(Key k) { return static_cast<int>(k) * 256; }

}  // namespace platform
