// The real clock, environment, machine facts and interactive shell of a Linux host.
#pragma once

#include <functional>

#include "platform/clock.h"
#include "platform/environment.h"
#include "platform/shell.h"

namespace platform {

class SystemClock : public Clock {
 public:
  LocalTime Now() override;
  int64_t MonotonicMs() override;
  void SleepMs(int64_t ms) override;
  void WaitReadable(std::span<const int> fds, int timeout_ms) override;
};

class ProcessEnvironment : public Environment {
 public:
  std::optional<std::string> Get(const std::string& name) const override;
};

class LinuxMachine : public Machine {
 public:
  MachineFacts Facts() const override;
};

// Runs $SHELL (or /bin/sh) on the sysop's terminal; `hand_over` gives the terminal to the
// shell (false) and takes it back (true).
class InteractiveShell : public Shell {
 public:
  explicit InteractiveShell(std::function<void(bool)> hand_over) : hand_over_(std::move(hand_over)) {}
  void RunInteractive() override;

 private:
  std::function<void(bool)> hand_over_;
};

}  // namespace platform
