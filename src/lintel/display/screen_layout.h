// The door's screen: its rows and columns (the caller's text above, the sysop's status block
// on the two rows below it), a place on it, and a saved copy of it.
#pragma once

#include <array>
#include <cstdint>

namespace lintel {

// A copy of the local screen: 80 x 25 cells, character in the low byte, attribute in the high.
using SavedScreen = std::array<uint16_t, 2000>;

// A place on the screen, 1-based as the door counts rows and columns.
struct ScreenPosition {
  int16_t row = 1;
  int16_t column = 1;
};

}  // namespace lintel

namespace lintel::layout {

constexpr int16_t kColumns = 80;
constexpr int16_t kLastTextRow = 23;  // rows 1 to 23 hold the caller's text
constexpr int16_t kStatusRow = 24;    // the status block's first row
constexpr int16_t kStatusRow2 = 25;   // and its second, also the help line
constexpr int16_t kLastRow = 25;

}  // namespace lintel::layout
