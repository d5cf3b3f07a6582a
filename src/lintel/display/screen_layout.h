// The door's screen: its rows and columns (the caller's text above, the sysop's status block
// on the two rows below it); a place on it and a saved copy are the public header's.
#pragma once

#include <cstdint>

#include "lintel/options.h"  // ScreenPosition, SavedScreen

namespace lintel::layout {

constexpr int16_t kColumns = 80;
constexpr int16_t kLastTextRow = 23;  // rows 1 to 23 hold the caller's text
constexpr int16_t kStatusRow = 24;    // the status block's first row
constexpr int16_t kStatusRow2 = 25;   // and its second, also the help line
constexpr int16_t kLastRow = 25;

}  // namespace lintel::layout
