// The application's body run on a door: what RunDoor and the scripted runs of a door's tests
// share.
#include "lintel/door.h"
#include "lintel/launch/escaped_failure.h"
#include "lintel/launch/launch_door.h"

namespace lintel {

int RunBody(Door& door, const DoorInfo& info, const std::function<void(Call&)>& body) {
  Call call(door);
  call.SetDoorName(info.name, info.version);
  call.SetInactivityLimit(info.inactivity_limit);
  try {
    try {
      body(call);
      call.EndDoor("Y");
    } catch (const DoorExit&) {
      throw;
    } catch (...) {
      // Whatever the body lets out ends the call through the trap, logged and with the
      // failure's exit code, never silently.
      door.ErrorTrap(FailureOfException(std::current_exception()));
    }
  } catch (const DoorExit& e) {
    return e.code;
  }
  return exit_code::kCallEnded;  // not reached: EndDoor and ErrorTrap end with DoorExit
}

}  // namespace lintel
