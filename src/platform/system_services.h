// The real clock, environment and machine facts of a Linux host.
#pragma once

#include <poll.h>
#include <time.h>

#include <cstddef>
#include <vector>

#include "platform/clock.h"
#include "platform/environment.h"
#include "platform/offset_change.h"
#include "platform/wall_alarm.h"

namespace platform {

class SystemClock : public Clock {
 public:
  LocalTime Now() override;
  WallReading ReadWall() override;
  int64_t MonotonicMs() override;
  void SleepMs(int64_t ms) override;
  void WaitReadable(std::span<const int> fds, int timeout_ms) override;
  bool WaitReadableOnWallClock(std::span<const int> fds, const WallReading& from,
                               int timeout_ms) override;
  bool WasReadable(int fd) const override;

 private:
  // poll(2) over `p`, giving freed memory back once the wait has been quiet for a settle time:
  // a quiet spell has begun. Anything on the first `own` descriptors (or a signal) counts as
  // activity. With `alarm_ends` the last descriptor is an alarm at timeout_ms, and poll itself
  // has no timeout. poll's result.
  // The set ends up in last_wait_ (and p holds the set before it).
  int PollGivingBack(std::vector<struct pollfd>& p, size_t own, int timeout_ms, bool alarm_ends);
  // The descriptors of fds that are open, to poll for input.
  std::vector<struct pollfd>& PollSet(std::span<const int> fds);
  // The local time of second t.
  const struct tm& LocalAt(time_t t);
  void GiveBack();
  // Whether the wall clock has moved unlike the monotonic one since `from`: it was set.
  bool SetSince(const WallReading& from);
  // Whether anything came (a byte, a hang-up, a signal) since the heap was last trimmed.
  bool active_ = true;
  // When the long waits since then began to be quiet (MonotonicMs); -1: not yet.
  int64_t quiet_since_ms_ = -1;
  WallAlarm alarm_;  // opened by the first wall-clock wait
  // The last wait's descriptors and what poll found on them; poll's result (< 0: cut short).
  std::vector<struct pollfd> last_wait_;
  std::vector<struct pollfd> polling_;  // the set being waited on
  int last_result_ = -1;
  time_t local_second_ = -1;  // the second local_ is the local time of
  struct tm local_ {};
  OffsetChangeCache offset_changes_;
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
