// The door's status line entry points: the time brought up to date, then the status or help
// block drawn on the sysop's screen and the screen given back to the door's text.
#include "lintel/display/screen_layout.h"
#include "lintel/door.h"

namespace lintel {

// The door's text back in rows 1 to 23, the cursor where the caller's is.
void Door::EndBlock() {
  auto& sc = p_.screen;
  sc.SetWindow(1, layout::kLastTextRow);
  sc.Colour(15, 0);
  out_.caller_screen().Colour(15, 0);  // as the sysop's screen, which shows the caller's
  out_.PlaceCursor();
  sc.ShowCursor(true);
}

void Door::UpdateStatusLine() {
  Trap(Module::Display, [&] {
    time_.Update();
    if (s_.LocalDisplay != kTrue) return;
    s_.HelpShown = false;
    status_line_.DrawStatus(p_.screen);
    EndBlock();
  });
}

void Door::ToggleHelpLine() {
  Trap(Module::Display, [&] {
    if (!s_.HelpShown) {
      s_.HelpShown = true;
      if (s_.LocalDisplay != kTrue) return;
      status_line_.DrawHelp(p_.screen);
      EndBlock();
    } else {
      s_.HelpShown = false;
      if (s_.LocalDisplay == kTrue) UpdateStatusLine();
    }
  });
}

}  // namespace lintel
