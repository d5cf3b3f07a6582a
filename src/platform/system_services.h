// The real clock, environment and machine facts of a Linux host.
#pragma once

#include "platform/clock.h"
#include "platform/environment.h"
#include "platform/wall_alarm.h"

namespace platform {

class SystemClock : public Clock {
 public:
  LocalTime Now() override;
  int MillisecondOfSecond() override;
  int64_t MonotonicMs() override;
  void SleepMs(int64_t ms) override;
  void WaitReadable(std::span<const int> fds, int timeout_ms) override;
  bool WaitReadableOnWallClock(std::span<const int> fds, int timeout_ms) override;

 private:
  // Gives freed memory back before a wait that may begin a quiet spell.
  void ReleaseBeforeLongWait(int timeout_ms);
  // Whether anything came (a byte, a hang-up, a signal) since the heap was last trimmed.
  bool active_ = true;
  WallAlarm alarm_;  // opened by the first wall-clock wait
};

class ProcessEnvironment : public Environment {
 public:
  std::optional<std::string> Get(const std::string& name) const override;
};

class LinuxMachine : public Machine {
 public:
  MachineFacts Facts() const override;
};

}  // namespace platform
