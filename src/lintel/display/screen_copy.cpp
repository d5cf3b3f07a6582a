// Screen saves: the caller's screen copied as cells, to be shown to the caller again.
#include "codec/local_screen.h"
#include "lintel/display/caller_output.h"
#include "lintel/display/door_output.h"

namespace lintel {

// The screen model has one page and no display retrace to wait for: the copy needs neither
// a page number nor a wait flag.
void DoorOutput::SaveScreen(SavedScreen& cells) { ScreenCopy(cells); }

void DoorOutput::ScreenCopy(SavedScreen& cells) {
  // The caller's screen, not the sysop's: a copy is taken to show the caller again what was
  // on it, and the sysop's screen is blank while the local display is off.
  for (int r = 1; r <= 25; ++r)
    for (int c = 1; c <= 80; ++c) {
      const platform::Cell& cell = out_->caller_screen().At(r, c);
      cells[static_cast<size_t>((r - 1) * 80 + (c - 1))] =
          static_cast<uint16_t>(cell.ch | (cell.attr << 8));
    }
}

}  // namespace lintel
