// The sysop status line on local rows 24 and 25: the status block and the help block, drawn
// from the caller's record; and the numeric pictures they print with.
#pragma once

#include <cstdint>
#include <string>

#include "codec/local_screen.h"
#include "lintel/call/door_settings.h"
#include "lintel/call/time_account.h"
#include "lintel/caller.h"

namespace lintel {

// A BASIC-style numeric picture of "#" positions, with "," putting thousands separators in.
// A number too wide for its field is printed in full with "%" in front.
std::string NumericPicture(int64_t value, const std::string& picture);

// Draws the blocks on any screen (the sysop's, or the view a monitor is shown) and computes
// nothing: the time account keeps the minutes, the door decides when to draw. A drawing
// leaves the screen's window widened to rows 1 to 25, its cursor hidden and its colour the
// block's; the door puts its own screen back afterwards.
class StatusLine {
 public:
  StatusLine(const Caller& s, const DoorSettings& settings, const TimeAccount& time)
      : s_(s), settings_(settings), time_(time) {}

  // Whether rows 24 and 25 hold the help block rather than the status block.
  bool HelpShown() const { return help_shown_; }
  void SetHelpShown(bool shown) { help_shown_ = shown; }

  void DrawStatus(platform::LocalScreen& sc) const;
  void DrawHelp(platform::LocalScreen& sc) const;

 private:
  // Both blocks start alike: the rows blanked in their ground colour, the node number first.
  void DrawGround(platform::LocalScreen& sc) const;

  const Caller& s_;
  const DoorSettings& settings_;
  const TimeAccount& time_;
  bool help_shown_ = false;
};

}  // namespace lintel
