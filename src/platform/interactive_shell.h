// The sysop's shell as a child process on the sysop's terminal.
#pragma once

#include <sys/types.h>

#include <functional>

#include "platform/shell.h"

namespace platform {

// Runs $SHELL (or /bin/sh) with the sysop's terminal as its descriptors 0 to 2, in a process
// group of its own that holds the terminal's foreground while it runs. `hand_over` gives the
// terminal to the shell (false: normal mode) and takes it back (true: the door's raw mode).
class InteractiveShell : public Shell {
 public:
  // terminal: the sysop's terminal, or -1 when there is none.
  InteractiveShell(int terminal, std::function<void(bool)> hand_over)
      : terminal_(terminal), hand_over_(std::move(hand_over)) {}
  ~InteractiveShell() override;
  InteractiveShell(const InteractiveShell&) = delete;
  InteractiveShell& operator=(const InteractiveShell&) = delete;

  bool Available() const override { return terminal_ >= 0; }
  bool Start() override;
  int Fd() const override { return pidfd_; }
  bool Running() override;
  void HangUp() override;

 private:
  void TakeTerminalBack();
  int terminal_;
  std::function<void(bool)> hand_over_;
  pid_t pid_ = -1;
  int pidfd_ = -1;
  int terminal_flags_ = 0;
};

}  // namespace platform
