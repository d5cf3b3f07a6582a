// The door's settings: what the application says of itself and what the command line and
// the environment set for the whole call. None of it is the caller's, and none is written back.
#pragma once

#include <cstdint>
#include <string>

namespace lintel {

struct DoorSettings {
  // The application's name and version, shown on the status line.
  std::string DoorName, DoorVersion;
  // Seconds without a key before the caller is put out (the application's, or /IDLE=); one
  // under a minute stands for the default.
  int16_t InactivityLimit = 0;
  // The interrupt number of the serial port (/IRQ or the IRQ variable).
  int16_t IrqNumber = 0;
  // What the chat's Esc gives GetInput's caller as the input text.
  std::string EscapeChar = "\x1b";
  // What NewLines sends the caller to end a line.
  std::string LineEnd = "\r\n";
};

}  // namespace lintel
