// The small machine services that need no door: colour attributes, the backspace echo and the
// machine report.
#pragma once

#include <cstdint>
#include <utility>

#include "codec/local_screen.h"
#include "platform/environment.h"

namespace lintel {

// attribute = blink bit (bit 4 of the foreground) + background x 16 + foreground.
int MakeAttribute(int foreground, int background);
// foreground 0-15, plus 16 when the blink bit is set; background 0-7.
std::pair<int, int> SplitAttribute(int attribute);

struct Version {
  int major = 0, minor = 0;
};
// A backspace echoed on a screen as the firmware's teletype output does it: the cell left of
// the cursor (the last of the row above from column 1, none at the top-left) is blanked and
// the cursor put one cell right of it; returns the row and column of the blanked cell.
std::pair<int, int> EchoBackspace(platform::LocalScreen& screen);

// The kernel's release stands for the DOS version; a major of 0 counts as 1.
Version DosVersion(const platform::Machine& machine);
// There is no Windows host, DesqView or expanded-memory manager under Linux.
inline Version WindowsVersion() { return {}; }
inline Version DesqViewVersion() { return {}; }
inline Version EmsVersion() { return {}; }
int CpuClass(const platform::Machine& machine);
// File locking is always there.
inline int ShareLoaded() { return -1; }

}  // namespace lintel
