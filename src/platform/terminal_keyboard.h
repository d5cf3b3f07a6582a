// The sysop's keyboard on a real terminal, read without waiting and decoded to keys.
#pragma once

#include <deque>
#include <string>

#include "codec/key.h"
#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/terminal.h"

namespace platform {

class TerminalKeyboard : public LocalKeyboard {
 public:
  TerminalKeyboard(Terminal& terminal, Clock& clock) : terminal_(terminal), clock_(clock) {}
  Key ReadKey() override;
  int Fd() const override { return closed_ ? -1 : terminal_.Fd(); }
  bool HasPending() const override { return !pending_.empty() || !ready_.empty(); }
  bool Holds(Key key) override;
  // The terminal has gone (the monitor's sysop closed the window).
  bool Closed() const { return closed_; }

 private:
  void Gather();
  Terminal& terminal_;
  Clock& clock_;
  std::string pending_;
  std::deque<Key> ready_;  // keys decoded ahead by Holds
  int64_t escape_since_ = -1;
  bool closed_ = false;
};

// No sysop at the machine: a door started by a BBS daemon.
class NoKeyboard : public LocalKeyboard {
 public:
  Key ReadKey() override { return {}; }
  int Fd() const override { return -1; }
  bool Present() const override { return false; }
};

}  // namespace platform
