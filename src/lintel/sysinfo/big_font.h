// Our own 8 x 8 glyphs for the printable ASCII range, for big block letters on the local screen.
#pragma once

#include <array>
#include <cstdint>

namespace lintel {

// Eight rows, top first; the most significant bit is the leftmost cell. Characters outside
// 32 to 126 draw as blanks.
std::array<uint8_t, 8> BigGlyph(unsigned char c);

}  // namespace lintel
