// Colour attributes and the machine report's values on Linux.
#include "lintel/sysinfo/machine_services.h"

namespace lintel {

int MakeAttribute(int foreground, int background) {
  return ((foreground & 16) ? 128 : 0) + (background % 16) * 16 + (foreground % 16);
}

std::pair<int, int> SplitAttribute(int attribute) {
  int fg = attribute % 16 + ((attribute & 128) ? 16 : 0);
  return {fg, (attribute / 16) % 8};
}

Version DosVersion(const platform::Machine& machine) {
  platform::MachineFacts f = machine.Facts();
  return {f.os_major == 0 ? 1 : f.os_major, f.os_major == 0 ? 0 : f.os_minor};
}

int CpuClass(const platform::Machine& machine) { return machine.Facts().cpu_class; }

}  // namespace lintel
