// The application's body run on a door: what RunDoor and the scripted runs of a door's tests
// share.
#include "lintel/door.h"
#include "lintel/failure.h"
#include "lintel/launch/launch_door.h"
#include "platform/file_system.h"

namespace lintel {

int RunBody(Door& door, const DoorInfo& info, const std::function<void(Call&)>& body) {
  Call call(door);
  call.SetDoorName(info.name, info.version);
  call.SetInactivityLimit(info.inactivity_limit);
  try {
    try {
      body(call);
      call.EndDoor("Y");
    } catch (const RuntimeFailure& f) {
      door.ErrorTrap(f);
    } catch (const platform::FileError& e) {
      door.ErrorTrap(FailureFromFileError(e));
    }
  } catch (const DoorExit& e) {
    return e.code;
  }
  return exit_code::kCallEnded;  // not reached: EndDoor and ErrorTrap end with DoorExit
}

}  // namespace lintel
