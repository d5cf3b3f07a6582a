// The wall-clock alarm over timerfd.
#include "platform/wall_alarm.h"

#include <sys/timerfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace platform {

WallAlarm::~WallAlarm() {
  if (fd_ >= 0) close(fd_);
}

bool WallAlarm::Arm(const timespec& at) {
  // A failure (no descriptor left for a moment, say) is tried again at the next wait: an alarm
  // given up for the call would miss every clock step until the planned wake.
  if (fd_ < 0) {
    // Close-on-exec: the sysop's shell does not inherit it.
    fd_ = timerfd_create(CLOCK_REALTIME, TFD_CLOEXEC | TFD_NONBLOCK);
    if (fd_ < 0) return false;
  }
  const int64_t apart_ns =
      (int64_t{at.tv_sec} - armed_at_.tv_sec) * 1'000'000'000 + (at.tv_nsec - armed_at_.tv_nsec);
  if (armed_ && apart_ns > -1'000'000 && apart_ns < 1'000'000) return true;
  struct itimerspec when {};
  when.it_value = at;
  // Re-arming clears a firing that nobody took, a clock set among them.
  if (timerfd_settime(fd_, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &when, nullptr) == 0) {
    armed_ = true;
    armed_at_ = at;
    return true;
  }
  armed_ = false;
  close(fd_);
  fd_ = -1;
  return false;
}

WallAlarm::Fired WallAlarm::Take() {
  if (fd_ < 0) return Fired::No;
  uint64_t expirations = 0;
  if (read(fd_, &expirations, sizeof expirations) == sizeof expirations) {
    armed_ = false;
    return Fired::Expired;
  }
  if (errno != ECANCELED) return Fired::No;
  armed_ = false;  // a clock set disarms it
  return Fired::ClockSet;
}

}  // namespace platform
