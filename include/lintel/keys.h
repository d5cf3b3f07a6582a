// One key, as the door takes it from the caller, the sysop's keyboard or a monitor: a character
// or a named key, with modifier bits.
#pragma once

#include <cstdint>

namespace lintel {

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

}  // namespace lintel
