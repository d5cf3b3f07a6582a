// The wait while the sysop is in the shell: the shell's end, the caller's hang-up or a signal.
#include "lintel/door/shell_wait.h"

namespace lintel {

ShellEnd WaitForShell(platform::Platform& p, SerialPort& port, CallerKeys& caller_keys,
                      bool local) {
  for (;;) {
    const bool signalled = p.pending_signal && p.pending_signal() != 0;
    const bool lost = !local && port.CarrierLost();
    if (!local) port.Purge();
    caller_keys.Clear();
    if (signalled || lost) {
      p.shell.HangUp();
      return ShellEnd::CallEnds;
    }
    if (!p.shell.Running()) return ShellEnd::Exited;
    port.Flush();
    const int fds[2] = {!local ? port.Fd() : -1, p.shell.Fd()};
    p.clock.WaitReadable(fds, 1000);
    if (!local) port.Waited();
  }
}

}  // namespace lintel
