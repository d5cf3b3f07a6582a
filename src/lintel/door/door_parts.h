// The door's components, as the door owns them: what the door's own files see behind door.h.
#pragma once

#include <string>
#include <vector>

#include "lintel/call/call_phase.h"
#include "lintel/call/door_settings.h"
#include "lintel/call/time_account.h"
#include "lintel/caller.h"
#include "lintel/display/caller_output.h"
#include "lintel/display/door_output.h"
#include "lintel/door.h"
#include "lintel/door/caller_line.h"
#include "lintel/door/command_line.h"
#include "lintel/door/configuration.h"
#include "lintel/door/drop_file_store.h"
#include "lintel/door/monitor_link.h"
#include "lintel/door/sysop_console.h"
#include "lintel/door/sysop_log.h"
#include "lintel/dropfile/memory.h"
#include "lintel/input/input_state.h"
#include "lintel/serial/caller_keys.h"
#include "lintel/serial/serial_port.h"
#include "platform/platform.h"

namespace lintel {

// Holds the door's components as one object. C++ builds the members in the order they are declared
// below, whatever the initializer list says, and destroys them in reverse, so a member may use
// only those declared above it.
struct Door::Parts {
  Parts(platform::Platform& p, std::vector<std::string> args, FailureTrap& trap, ConsoleHost& host)
      : time(p.clock, s, settings),
        port(p.transports),
        output(p.screen, port, s, settings, time, input.InputText, trap),
        drop_store(p.files, p.work_dir, p.env, p.clock, s, drop),
        command_line(CommandLine::Parse(args)),
        log(p.files, p.work_dir, p.setup, time, !command_line.check),
        config(p.files, p.work_dir, p.env, command_line, s),
        monitor(s, time, output.status_line(), p.screen, output.caller_screen()),
        console(host, output, p, port, s, input, settings, time, caller_keys, monitor) {}

  // The caller's record comes first because the time account, output, drop-file store,
  // configuration, monitor and console are all constructed with it.
  Caller s;
  InputState input;
  DoorSettings settings;
  TimeAccount time;
  SerialPort port;
  DoorOutput output;
  CallerKeys caller_keys;
  DropFileMemory drop;
  DropFileStore drop_store;
  // Must stay above log and config: the log's constructor reads the parsed check flag, which would
  // be uninitialised if the log were built first.
  CommandLine command_line;
  CallerLine line;
  CallPhase phase;
  SysopLog log;
  Configuration config;
  MonitorLink monitor;
  // Stays last, since its constructor takes output, port, input, time, caller_keys and monitor.
  SysopConsole console;
};

}  // namespace lintel
