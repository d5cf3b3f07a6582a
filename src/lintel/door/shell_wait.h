// The wait while the sysop is in the shell, with the caller's line watched.
#pragma once

#include "lintel/serial/caller_keys.h"
#include "lintel/serial/serial_port.h"
#include "platform/platform.h"

namespace lintel {

enum class ShellEnd { Exited, CallEnds };

// Waits until the sysop's shell ends. The caller's bytes are the caller's: read and dropped
// meanwhile, never kept as input. A hang-up or a signal hangs the shell up and ends the wait
// with CallEnds; the door then ends the call as on a lost carrier. `local`: there is no caller's
// line to watch.
ShellEnd WaitForShell(platform::Platform& p, SerialPort& port, CallerKeys& caller_keys, bool local);

}  // namespace lintel
