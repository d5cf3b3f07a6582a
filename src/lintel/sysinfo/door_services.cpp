// The machine services that work on the door's platform: the local backspace and the file
// test.
#include "codec/local_screen.h"
#include "lintel/door.h"
#include "lintel/door/drop_file_store.h"
#include "lintel/sysinfo/machine_services.h"
#include "platform/platform.h"

namespace lintel {

std::pair<int, int> Door::LocalBackspace() { return EchoBackspace(p_.screen); }

bool Door::FileCanBeOpened(const std::string& name) {
  return OpenError(p_.files, p_.work_dir, name) == 0;
}

}  // namespace lintel
