// The sixteen colours of the PC's text modes, numbered as the attribute byte and the door's
// colour arguments number them.
#pragma once

#include <cstdint>

namespace lintel {

enum class Colour : int16_t {
  Black = 0,
  Blue = 1,
  Green = 2,
  Cyan = 3,
  Red = 4,
  Magenta = 5,
  Brown = 6,
  LightGrey = 7,
  DarkGrey = 8,
  LightBlue = 9,
  LightGreen = 10,
  LightCyan = 11,
  LightRed = 12,
  LightMagenta = 13,
  Yellow = 14,
  White = 15,
};

constexpr int16_t Number(Colour c) { return static_cast<int16_t>(c); }

}  // namespace lintel
