// What ends a send the caller's line does not take: a signal, or the sysop's F8 at the door's
// keyboard or at the monitor that holds its keys.
#pragma once

#include <vector>

#include "platform/keyboard.h"
#include "platform/monitor/server.h"
#include "platform/transport.h"

namespace platform {

// Looks at the sysop's keys without taking them: the door's next input still reads them in
// order. The keyboard and the monitor server come once they exist (either may be null).
class SysopInterrupt : public SendWatch {
 public:
  explicit SysopInterrupt(int (*pending_signal)());
  void SetKeyboard(LocalKeyboard* keyboard) { keyboard_ = keyboard; }
  void SetServer(monitor::Server* server) { server_ = server; }
  // The keyboard's descriptor, then the server's listening socket and connections.
  std::vector<int> WakeFds() const override;
  // Services the server: a monitor's F8 is seen only once its connection has been read.
  bool GiveUp() override;

 private:
  int (*pending_signal_)();
  LocalKeyboard* keyboard_ = nullptr;
  monitor::Server* server_ = nullptr;
};

}  // namespace platform
