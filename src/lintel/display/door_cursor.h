// The door's cursor: where its next text goes on the caller's and the sysop's screens.
#pragma once

#include <cstdint>

namespace lintel {

// Where the door's next text goes: rows 1 to 23, columns 1 to 80.
struct DoorCursor {
  int16_t CursorRow = 1, CursorColumn = 1;
};

}  // namespace lintel
