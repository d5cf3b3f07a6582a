// The program: Curalex on the door framework, which sets up the caller's line and the sysop's
// terminal for the way the BBS started it.
#include "curalex/application.h"
#include "curalex/program_info.h"
#include "lintel/launch.h"

int main(int argc, char** argv) {
  return lintel::RunDoor(argc, argv, curalex::DoorDescription(), [](lintel::Call& call) {
    curalex::Application app(call);
    app.Run();
  });
}
