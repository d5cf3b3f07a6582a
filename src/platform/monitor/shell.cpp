// Choosing between the local shell and a monitor's, and waiting for the monitor's.
#include "platform/monitor/shell.h"

namespace platform::monitor {

bool SysopShell::Available() const { return MonitorsShell() || local_.Available(); }

bool SysopShell::Start() {
  in_monitor_ = MonitorsShell();
  if (in_monitor_) server_->JoinShell();
  return in_monitor_ || local_.Start();
}

int SysopShell::Fd() const { return in_monitor_ ? server_->ShellFd() : local_.Fd(); }

bool SysopShell::Running() {
  if (!in_monitor_) return local_.Running();
  server_->Service();
  if (server_->ShellRunning()) return true;
  in_monitor_ = false;
  return false;
}

void SysopShell::HangUp() {
  if (in_monitor_) {
    in_monitor_ = false;
    return;
  }
  local_.HangUp();
}

}  // namespace platform::monitor
