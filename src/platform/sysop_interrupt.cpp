// The sysop's interrupt of a stalled send: a signal, or F8 held at the keyboard or the monitor.
#include "platform/sysop_interrupt.h"

namespace platform {

SysopInterrupt::SysopInterrupt(int (*pending_signal)()) : pending_signal_(pending_signal) {}

std::vector<int> SysopInterrupt::WakeFds() const {
  std::vector<int> fds;
  if (keyboard_ && keyboard_->Fd() >= 0) fds.push_back(keyboard_->Fd());
  if (server_)
    for (int fd : server_->Fds()) fds.push_back(fd);
  return fds;
}

bool SysopInterrupt::GiveUp() {
  if (pending_signal_ && pending_signal_() != 0) return true;
  if (keyboard_ && keyboard_->Holds(Key::F8)) return true;
  if (!server_) return false;
  server_->Service();
  return server_->Holds(Key::F8);
}

}  // namespace platform
