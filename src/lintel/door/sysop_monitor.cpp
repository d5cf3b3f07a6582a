// The door's use of its monitor link: opening it once the node is known, and the sysop's next
// key, from the door's keyboard or from the monitor that holds the keys.
#include "lintel/caller.h"
#include "lintel/door.h"
#include "lintel/door/command_line.h"
#include "lintel/door/monitor_link.h"
#include "platform/platform.h"

namespace lintel {

void Door::OpenMonitor() {
  if (command_line_.check) return;  // /CHECK opens nothing
  if (const auto why = monitor_.Open(p_.open_monitor, s_.NodeNumber))
    SetUpWarning("THE SYSOP'S MONITOR IS OFF: " + *why);
  monitor_.WatchAlso(s_.LocalMode ? -1 : p_.parent_gone_fd);  // the BBS's end wakes its waits
}

Key Door::ReadLocalKey() {
  Key key = p_.keyboard.ReadKey();
  if (key.empty()) key = monitor_.TakeKey();
  return key;
}

}  // namespace lintel
