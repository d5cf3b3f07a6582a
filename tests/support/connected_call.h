// A call as start-up leaves it, built on a door that read no drop file: what scenario tests and
// the in-process benchmarks start from.
#pragma once

#include <cstdint>

#include "lintel/door.h"

namespace fakes {

struct CallSetup {
  bool local = false;  // the sysop at the console; else a caller on a handed-over connection
  bool ansi = true;
  bool colour = true;
  int16_t minutes = 60;  // the time left at entry
  bool local_display = true;
  bool started = true;  // StartDoor ran (false: the carrier may go before start-up is over)
};

// The caller's and the door's state of a started call, the line opened for a remote one, and
// start-up over. The inactivity limit is far away, so that only what a test does times it out.
void ConnectCall(lintel::Door& door, const CallSetup& setup);

}  // namespace fakes
