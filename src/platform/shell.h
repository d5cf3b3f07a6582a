// The sysop's interactive shell on the sysop's own terminal.
#pragma once

namespace platform {

// The shell runs on the sysop's terminal only, never on the caller's connection: the door
// starts it, then keeps watching the caller's line and the signals until it ends.
class Shell {
 public:
  virtual ~Shell() = default;
  // Whether there is a sysop's terminal to run a shell on.
  virtual bool Available() const = 0;
  // Starts the shell in the terminal's foreground; false when it could not be started.
  virtual bool Start() = 0;
  // A descriptor that becomes readable when the shell ends, or -1 (then ask Running often).
  virtual int Fd() const = 0;
  // True while the shell runs; once it has ended, the terminal is the door's again.
  virtual bool Running() = 0;
  // Ends a running shell (its process group is hung up) and takes the terminal back.
  virtual void HangUp() = 0;
};

}  // namespace platform
