// The sysop's shell, wherever the sysop is: at the door's own terminal, or in a monitor that
// runs it in its own terminal while the door waits for it.
#pragma once

#include "platform/monitor/server.h"
#include "platform/shell.h"

namespace platform::monitor {

// A shell the door's F5 can start and wait for as it does now. While the monitor that holds
// the keyboard runs its shell (it said ShellStarted), F5 "starts" that one: the door waits
// until the monitor says ShellEnded or goes away. Otherwise the local shell runs.
class SysopShell : public Shell {
 public:
  // server may be null (no monitor socket): then this is the local shell alone.
  SysopShell(Shell& local, Server* server) : local_(local), server_(server) {}
  // The server opened once the door knows its node (null: none).
  void SetServer(Server* server) { server_ = server; }
  bool Available() const override;
  bool Start() override;
  int Fd() const override;
  bool Running() override;
  // A monitor's shell is the sysop's, on the sysop's terminal: the door stops waiting for it
  // but cannot end it.
  void HangUp() override;

 private:
  bool MonitorsShell() const { return server_ && server_->ShellRunning(); }
  Shell& local_;
  Server* server_;
  bool in_monitor_ = false;  // the shell started is the monitor's
};

}  // namespace platform::monitor
