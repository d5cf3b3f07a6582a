// Putting a saved screen back before the caller's eyes: RepaintScreen sends it cell run by
// cell run, in its colours, through DisplayText.
#include "codec/local_screen.h"
#include "lintel/display/door_output.h"
#include "lintel/sysinfo/machine_services.h"

namespace lintel {

void DoorOutput::RepaintScreen(const SavedScreen& cells) {
  // Clearing also homes the cursor, and the runs below depend on that: they give no position and
  // follow on from one another.
  ClearScreen(0);
  auto split = [](uint16_t cell, int16_t& fg, int16_t& bg, int16_t& blink) {
    const auto [foreground, background] = SplitAttribute(cell >> 8);
    fg = static_cast<int16_t>(foreground);
    bg = static_cast<int16_t>(background);
    // A foreground above 15 carries the blink: 30 becomes colour 14, blinking.
    blink = fg > 15 ? 1 : 0;
    if (blink) fg = static_cast<int16_t>(fg - 16);
  };
  int16_t prev_fg, prev_bg, prev_blink;
  split(cells[0], prev_fg, prev_bg, prev_blink);
  prev_blink = 0;
  std::string run;
  // Only rows 1 to 23 are sent; the last 160 cells belong to the status block's rows.
  for (int r = 0; r < 23; ++r) {
    for (int c = 0; c < 80; ++c) {
      const uint16_t cell = cells[static_cast<size_t>(r * 80 + c)];
      int16_t fg, bg, blink;
      split(cell, fg, bg, blink);
      const char ch = static_cast<char>(cell & 0xFF);
      if (fg == prev_fg && bg == prev_bg && blink == prev_blink) {
        run += ch;
      } else {
        // On a colour change the finished run goes out in the old colours and the new cell by
        // itself. Two white cells followed by two red ones are sent as 2, 1 and 1.
        DisplayText(run, {.fg = static_cast<Colour>(prev_fg),
                          .bg = static_cast<Colour>(prev_bg),
                          .blink = prev_blink != 0});
        DisplayText(
            std::string(1, ch),
            {.fg = static_cast<Colour>(fg), .bg = static_cast<Colour>(bg), .blink = blink != 0});
        run.clear();
      }
      prev_fg = fg;
      prev_bg = bg;
      prev_blink = blink;
    }
    // This call is needed even with an empty run, since it moves to the next row. The last row
    // gets no line end, which would scroll the screen.
    DisplayText(run, {.fg = static_cast<Colour>(prev_fg),
                      .bg = static_cast<Colour>(prev_bg),
                      .blink = prev_blink != 0,
                      .new_line = r < 22});
    run.clear();
  }
}

}  // namespace lintel
