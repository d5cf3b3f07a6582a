// One key, as the decoders give it and the door takes it: a character or a named key, with
// modifier bits. The PC's scan codes stay only where a byte pair carries a key (the monitor's
// wire, a caller's terminal that sends NUL and a scan code).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

class Key {
 public:
  enum class Name : uint8_t {
    None,  // no key
    Char,  // a character: a byte of the key source's character set
    Up,
    Down,
    Left,
    Right,
    Home,
    End,
    PgUp,
    PgDn,
    Insert,
    Delete,
    Centre,  // keypad 5
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
  };
  // Modifier bits, as far as a decoder can tell them: today Alt with a letter (a bit for Ctrl
  // or Shift comes with the first decoder that tells them).
  static constexpr uint8_t kAlt = 1;

  constexpr Key() = default;
  constexpr Key(Name name, uint8_t modifiers = 0) : name_(name), modifiers_(modifiers) {}
  static constexpr Key Char(char c, uint8_t modifiers = 0) {
    Key k(Name::Char, modifiers);
    k.char_ = c;
    return k;
  }

  constexpr bool empty() const { return name_ == Name::None; }
  constexpr Name name() const { return name_; }
  constexpr uint8_t modifiers() const { return modifiers_; }
  // A character with no modifier: what the key types. Enter, Backspace and Esc are the
  // characters 13, 8 and 27.
  constexpr bool IsPlainChar() const { return name_ == Name::Char && modifiers_ == 0; }
  constexpr char ch() const { return char_; }
  constexpr bool operator==(const Key&) const = default;

  static const Key Up, Down, Left, Right, Home, End, PgUp, PgDn, Insert, Delete, Centre;
  static const Key F1, F2, F3, F4, F5, F6, F7, F8, F9, F10;
  static const Key AltX, AltN, Enter, Backspace, Esc;

 private:
  Name name_ = Name::None;
  char char_ = 0;
  uint8_t modifiers_ = 0;
};

inline constexpr Key Key::Up{Name::Up}, Key::Down{Name::Down}, Key::Left{Name::Left},
    Key::Right{Name::Right}, Key::Home{Name::Home}, Key::End{Name::End}, Key::PgUp{Name::PgUp},
    Key::PgDn{Name::PgDn}, Key::Insert{Name::Insert}, Key::Delete{Name::Delete},
    Key::Centre{Name::Centre};
inline constexpr Key Key::F1{Name::F1}, Key::F2{Name::F2}, Key::F3{Name::F3}, Key::F4{Name::F4},
    Key::F5{Name::F5}, Key::F6{Name::F6}, Key::F7{Name::F7}, Key::F8{Name::F8}, Key::F9{Name::F9},
    Key::F10{Name::F10};
inline constexpr Key Key::AltX = Key::Char('x', Key::kAlt), Key::AltN = Key::Char('n', Key::kAlt),
                     Key::Enter = Key::Char('\r'), Key::Backspace = Key::Char('\b'),
                     Key::Esc = Key::Char('\x1b');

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
