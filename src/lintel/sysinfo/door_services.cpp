// The machine services that work on the door's platform: the local backspace and the file
// test.
#include "lintel/door.h"
#include "lintel/door/door_parts.h"
#include "lintel/sysinfo/machine_services.h"

namespace lintel {

std::pair<int, int> Door::LocalBackspace() { return EchoBackspace(p_.screen); }

bool Door::FileCanBeOpened(const std::string& name) {
  return OpenError(p_.files, p_.work_dir, name) == 0;
}

}  // namespace lintel
