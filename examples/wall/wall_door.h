// The wall's call: the caller reads the last lines, sees who else is on, may add a line, and
// leaves with the drop file written back.
#pragma once

#include <lintel/call.h>

#include "wall_switches.h"

namespace wall {

struct WallSettings {
  size_t shown = 10;             // the last lines a caller is shown
  size_t cap = 100;              // the lines the wall keeps
  int who_wait_ms = kWhoWaitMs;  // who's online: the wait for the other nodes' answers (/WHOWAIT=)
};

void RunWall(lintel::Call& call, const WallSettings& settings = {});

}  // namespace wall
