// lintel-wall: a one-liners wall, a door built on Lintel's public API only.
#include <lintel/lintel.h>

#include "wall_door.h"
#include "wall_switches.h"

int main(int argc, char** argv) {
  lintel::DoorInfo info;
  info.name = "The Wall";
  info.version = LINTEL_VERSION_STRING;
  info.program = "lintel-wall";
  info.inactivity_limit = 180;
  return lintel::RunDoor(argc, argv, info, [](lintel::Call& call) {
    wall::WallSettings settings;
    settings.who_wait_ms = wall::WhoWaitMs(call.Switches().unknown);
    wall::RunWall(call, settings);
  });
}
