// The status line's entry points: the time brought up to date, then the status or help block
// drawn on the sysop's screen and the screen given back to the door's text.
#include "codec/local_screen.h"
#include "lintel/call/time_account.h"
#include "lintel/caller.h"
#include "lintel/display/caller_output.h"
#include "lintel/display/door_output.h"
#include "lintel/display/screen_layout.h"
#include "lintel/display/status_line.h"

namespace lintel {

void DoorOutput::EndBlock() {
  sysop_.SetWindow(1, layout::kLastTextRow);
  sysop_.Colour(15, 0);
  out_->caller_screen().Colour(15, 0);  // as the sysop's screen, which shows the caller's
  out_->PlaceCursor();
  sysop_.ShowCursor(true);
}

void DoorOutput::UpdateStatusLine() {
  Trap(Module::Display, [&] {
    time_.Update();
    if (s_.LocalDisplay != kTrue) return;
    status_line_->SetHelpShown(false);
    status_line_->DrawStatus(sysop_);
    EndBlock();
  });
}

void DoorOutput::ToggleHelpLine() {
  Trap(Module::Display, [&] {
    if (!status_line_->HelpShown()) {
      status_line_->SetHelpShown(true);
      if (s_.LocalDisplay != kTrue) return;
      status_line_->DrawHelp(sysop_);
      EndBlock();
    } else {
      status_line_->SetHelpShown(false);
      if (s_.LocalDisplay == kTrue) UpdateStatusLine();
    }
  });
}

}  // namespace lintel
