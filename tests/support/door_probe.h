// What a test sees of a door beyond the application's face: the line a scenario scripts, the
// drop file's memory, the caller's screen model, the call's phase and the console's chat.
#pragma once

#include <cstdint>

#include "codec/local_screen.h"
#include "lintel/call/call_phase.h"
#include "lintel/display/door_output.h"
#include "lintel/door.h"
#include "lintel/door/sysop_console.h"
#include "lintel/dropfile/memory.h"
#include "lintel/dropfile/registry.h"
#include "lintel/serial/serial_port.h"

namespace lintel {

class DoorProbe {
 public:
  explicit DoorProbe(Door& door) : door_(door) {}

  SerialPort& port() { return door_.port_; }
  // Opens the caller's line on port 1 as start-up does, the driver's answer kept by the door.
  void OpenLine(PortMode mode) { door_.port_.Open(1, door_.fossil_status_, mode); }
  DropFileMemory& drop() { return door_.drop_; }
  // Everything the caller has been shown, kept whether or not the local display is on.
  const platform::LocalScreen& caller_screen() { return door_.output_.caller_screen(); }
  CallPhase& phase() { return door_.phase_; }
  // The BBS's driver's answer when the caller's line was opened.
  int16_t FossilStatus() const { return door_.fossil_status_; }
  bool ChatActive() const { return door_.console_.ChatActive(); }
  void ReadDropFile(const DropFileFormat& format) { door_.ReadDropFile(format); }
  void WriteBack(const DropFileFormat& format) { door_.WriteBack(format); }
  // Opens the sysop's monitor through the platform's opener, as start-up does.
  void OpenMonitor() { door_.OpenMonitor(); }

 private:
  Door& door_;
};

}  // namespace lintel
