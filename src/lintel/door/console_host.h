// What the sysop console asks of the door it runs in.
#pragma once

#include <string>

#include "lintel/display/options.h"

namespace lintel {

// What the console asks of the door: the chat's input lines, the pause before the screen comes
// back, the sysop's put-out, and the end of a call whose carrier went during the shell.
class ConsoleHost {
 public:
  virtual void GetInput(const InputOptions& o) = 0;
  virtual void PressEnter() = 0;
  [[noreturn]] virtual void EndDoor(std::string choice) = 0;
  virtual void HandleCarrierLoss() = 0;

 protected:
  ~ConsoleHost() = default;
};

}  // namespace lintel
