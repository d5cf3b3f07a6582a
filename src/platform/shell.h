// The sysop's interactive shell on the local terminal.
#pragma once

namespace platform {

class Shell {
 public:
  virtual ~Shell() = default;
  // Runs the sysop's shell interactively and returns when the sysop leaves it.
  virtual void RunInteractive() = 0;
};

}  // namespace platform
