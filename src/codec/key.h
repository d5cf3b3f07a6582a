// One key, as the decoders give it and the door takes it (the public header's Key), and the
// PC's scan codes, which stay only where a byte pair carries a key (the monitor's
// wire, a caller's terminal that sends NUL and a scan code).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "lintel/keys.h"

namespace platform {

using lintel::Key;

// The PC keyboard's scan codes of the keys the door knows.
struct ScanCode {
  uint8_t scan;
  Key key;
};
inline constexpr std::array<ScanCode, 23> kScanCodes = {{
    {0x2D, Key::AltX},   {0x31, Key::AltN},   {0x3B, Key::F1},     {0x3C, Key::F2},
    {0x3D, Key::F3},     {0x3E, Key::F4},     {0x3F, Key::F5},     {0x40, Key::F6},
    {0x41, Key::F7},     {0x42, Key::F8},     {0x43, Key::F9},     {0x44, Key::F10},
    {0x47, Key::Home},   {0x48, Key::Up},     {0x49, Key::PgUp},   {0x4B, Key::Left},
    {0x4C, Key::Centre}, {0x4D, Key::Right},  {0x4F, Key::End},    {0x50, Key::Down},
    {0x51, Key::PgDn},   {0x52, Key::Insert}, {0x53, Key::Delete},
}};

// The key of a scan code; none for a code the door does not know.
constexpr Key FromScanCode(uint8_t scan) {
  for (const ScanCode& s : kScanCodes)
    if (s.scan == scan) return s.key;
  return {};
}

// A key as a byte pair carries it: one character (not NUL), or NUL and the scan code; "" for
// no key and for a key with no scan code.
inline std::string KeyBytes(Key k) {
  if (k.IsPlainChar()) return k.ch() == '\0' ? std::string() : std::string(1, k.ch());
  for (const ScanCode& s : kScanCodes)
    if (s.key == k) return std::string(1, '\0') + static_cast<char>(s.scan);
  return {};
}

// The key of a byte pair's form; none for anything else.
constexpr Key KeyFromBytes(std::string_view bytes) {
  if (bytes.size() == 1 && bytes[0] != '\0') return Key::Char(bytes[0]);
  if (bytes.size() == 2 && bytes[0] == '\0') return FromScanCode(static_cast<uint8_t>(bytes[1]));
  return {};
}

}  // namespace platform
