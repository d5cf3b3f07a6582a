// Colour attributes, the backspace echo and the machine report's values on Linux.
#include "lintel/sysinfo/machine_services.h"

namespace lintel {

// Foreground 20 on background 1 gives 128 + 16 + 4 = 148, which SplitAttribute turns back into
// {20, 1}. A background of 8 to 15 reaches into the blink bit, so just 0 to 7 survives the round
// trip.
int MakeAttribute(int foreground, int background) {
  return ((foreground & 16) ? 128 : 0) + (background % 16) * 16 + (foreground % 16);
}

std::pair<int, int> SplitAttribute(int attribute) {
  int fg = attribute % 16 + ((attribute & 128) ? 16 : 0);
  return {fg, (attribute / 16) % 8};
}

std::pair<int, int> EchoBackspace(platform::LocalScreen& screen) {
  int row = screen.CursorRow(), column = screen.CursorColumn();
  if (column > 1) {
    --column;
  } else if (row > 1) {
    --row;
    column = 80;
  }
  screen.PutCell(row, column, ' ', screen.Attribute());
  // In column 80 the cursor stays on the blanked cell instead of moving past the edge.
  screen.Locate(row, column < 80 ? column + 1 : column);
  return {row, column};
}

Version DosVersion(const platform::Machine& machine) {
  platform::MachineFacts f = machine.Facts();
  return {f.os_major == 0 ? 1 : f.os_major, f.os_major == 0 ? 0 : f.os_minor};
}

int CpuClass(const platform::Machine& machine) { return machine.Facts().cpu_class; }

}  // namespace lintel
