// A started call built on the door's own components.
#include "support/connected_call.h"

#include "lintel/call/call_phase.h"
#include "lintel/call/door_settings.h"
#include "lintel/call/time_account.h"
#include "lintel/caller.h"
#include "lintel/serial/serial_port.h"
#include "support/door_probe.h"

namespace fakes {

// Puts a door into the state of a started call without a drop file. The caller record is filled
// first, then the phase and the door's clock are started, and for a remote caller the line is
// opened before start-up is declared over.
void ConnectCall(lintel::Door& door, const CallSetup& setup) {
  lintel::Caller& s = door.caller();
  s.LocalMode = setup.local;
  s.FossilMode = !setup.local;
  s.AnsiEnabled = setup.ansi;
  s.ColourEnabled = setup.colour;
  if (!setup.local_display) s.LocalDisplay = lintel::kFalse;
  s.TimeLeftAtEntry = setup.minutes;
  s.TimeLeft = setup.minutes;
  door.settings().InactivityLimit = 15000;
  if (setup.started) lintel::DoorProbe(door).phase().DoorStarting();
  door.time().StartDoorClock();
  // Logon and door start share a minute, so the call has no time behind it.
  s.LogonMinute = door.time().DoorStartMinute();
  if (!setup.local) {
    lintel::DoorProbe(door).OpenLine(lintel::PortMode::HandedOver);
    lintel::DoorProbe(door).port().EnableNotification(true);
  }
  door.StartUpDone();
}

}  // namespace fakes
