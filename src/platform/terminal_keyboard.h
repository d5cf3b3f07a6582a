// The sysop's keyboard on a real terminal, read without waiting and decoded to PC keys.
#pragma once

#include <deque>
#include <string>

#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/terminal.h"

namespace platform {

class TerminalKeyboard : public LocalKeyboard {
 public:
  TerminalKeyboard(Terminal& terminal, Clock& clock) : terminal_(terminal), clock_(clock) {}
  std::string ReadKey() override;
  int Fd() const override { return closed_ ? -1 : terminal_.Fd(); }
  bool HasPending() const override { return !pending_.empty() || !ready_.empty(); }
  bool Holds(std::string_view key) override;
  // The terminal has gone (the monitor's sysop closed the window).
  bool Closed() const { return closed_; }

 private:
  void Gather();
  Terminal& terminal_;
  Clock& clock_;
  std::string pending_;
  std::deque<std::string> ready_;  // keys decoded ahead by Holds
  int64_t escape_since_ = -1;
  bool closed_ = false;
};

// No sysop at the machine: a door started by a BBS daemon.
class NoKeyboard : public LocalKeyboard {
 public:
  std::string ReadKey() override { return ""; }
  int Fd() const override { return -1; }
  bool Present() const override { return false; }
};

}  // namespace platform
