// A wall-clock alarm for poll(2): a timerfd on CLOCK_REALTIME armed at an absolute time, which
// also fires when the clock is set, so a sleeping door notices a step without polling.
#pragma once

#include <ctime>

namespace platform {

class WallAlarm {
 public:
  WallAlarm() = default;
  ~WallAlarm();
  WallAlarm(const WallAlarm&) = delete;
  WallAlarm& operator=(const WallAlarm&) = delete;

  // Arms the alarm at `at` (CLOCK_REALTIME), the descriptor opened on first use; false where
  // the system gives no such timer now (the caller then waits on a plain timeout, and asks
  // again at its next wait). An alarm still
  // armed within a millisecond of `at` is left as it is (a wait's timeout is in milliseconds).
  bool Arm(const timespec& at);
  // The descriptor that becomes readable when the alarm fires or the clock is set; -1: none.
  int Fd() const { return fd_; }
  enum class Fired { No, Expired, ClockSet };
  // Takes what made the descriptor readable, if anything.
  Fired Take();

 private:
  int fd_ = -1;
  bool armed_ = false;  // at armed_at_, and not yet taken
  timespec armed_at_{};
};

}  // namespace platform
