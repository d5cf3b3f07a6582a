// The real clock, environment and machine facts.
#include "platform/system_services.h"

#include <poll.h>
#include <sys/utsname.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <vector>

#include "platform/heap_trim_plan.h"
#include "platform/memory.h"
#include "platform/offset_change.h"

namespace platform {

namespace {
// How far the wall clock may drift from the monotonic one between a reading and the arming of
// the alarm without being taken for a set: a time server's slewing moves it far less.
constexpr int64_t kSetToleranceMs = 40;

int64_t Ms(const timespec& ts) { return int64_t{ts.tv_sec} * 1000 + ts.tv_nsec / 1'000'000; }
}  // namespace

const struct tm& SystemClock::LocalAt(time_t t) {
  // The wait loop reads the time a dozen times a page. localtime_r reads the zone once in a
  // process and never looks at TZ again, so a second's local time is the same every time.
  if (t != local_second_) {
    localtime_r(&t, &local_);
    local_second_ = t;
  }
  return local_;
}

LocalTime SystemClock::Now() {
  const struct tm& tm = LocalAt(time(nullptr));
  return LocalTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

WallReading SystemClock::ReadWall() {
  struct timespec ts {};
  clock_gettime(CLOCK_REALTIME, &ts);
  const int64_t monotonic = MonotonicMs();
  const struct tm& tm = LocalAt(ts.tv_sec);
  return {tm.tm_hour * 3600 + tm.tm_min * 60 + tm.tm_sec, static_cast<int>(ts.tv_nsec / 1'000'000),
          Ms(ts), monotonic};
}

int64_t SystemClock::MonotonicMs() {
  struct timespec ts {};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1'000'000;
}

void SystemClock::SleepMs(int64_t ms) {
  if (ms <= 0) return;
  struct timespec ts {
    static_cast<time_t>(ms / 1000), static_cast<long>((ms % 1000) * 1'000'000)
  };
  // nanosleep writes the unslept rest back into ts, so a signal does not shorten the sleep; 1500
  // ms starts as 1 s and 500,000,000 ns.
  while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
  }
}

std::vector<struct pollfd>& SystemClock::PollSet(std::span<const int> fds) {
  // Kept between waits, as the last wait's set is: a wait allocates nothing.
  polling_.clear();
  for (int fd : fds)
    if (fd >= 0) polling_.push_back({fd, POLLIN, 0});
  return polling_;
}

void SystemClock::WaitReadable(std::span<const int> fds, int timeout_ms) {
  std::vector<struct pollfd>& p = PollSet(fds);
  PollGivingBack(p, p.size(), timeout_ms, false);
}

int SystemClock::PollGivingBack(std::vector<struct pollfd>& p, size_t own, int timeout_ms,
                                bool alarm_ends) {
  // What activity freed goes back to the kernel once a quiet spell begins, so an idle node
  // holds only what it uses; not before each wait for the caller's next key, which the next
  // page would fault in again. A wait that follows one that gave back has nothing new to give.
  const bool long_wait = timeout_ms < 0 || timeout_ms >= kLongWaitMs;
  int64_t start = 0;
  TrimStep step;
  if (active_ && long_wait) {
    start = MonotonicMs();
    if (quiet_since_ms_ < 0) quiet_since_ms_ = start;
    step = PlanTrim(active_, start - quiet_since_ms_, timeout_ms);
  }
  if (step.trim_now) GiveBack();
  int n = 0;
  if (step.settle_ms >= 0) {
    n = poll(p.data(), p.size(), step.settle_ms);
    if (n == 0) {
      GiveBack();
      const int64_t waited = MonotonicMs() - start;
      const int rest = timeout_ms < 0 || alarm_ends
                           ? -1
                           : static_cast<int>(std::max<int64_t>(timeout_ms - waited, 0));
      n = poll(p.data(), p.size(), rest);
    }
  } else {
    n = poll(p.data(), p.size(), alarm_ends ? -1 : timeout_ms);
  }
  last_result_ = n;
  bool came = n < 0;  // a signal
  for (size_t i = 0; i < own && n > 0; ++i)
    if (p[i].revents != 0) came = true;
  last_wait_.swap(p);
  if (came) {
    active_ = true;
    quiet_since_ms_ = -1;
  }
  return n;
}

bool SystemClock::WasReadable(int fd) const {
  if (fd < 0 || last_result_ < 0) return true;
  for (const struct pollfd& e : last_wait_)
    if (e.fd == fd) return e.revents != 0;
  return true;
}

void SystemClock::GiveBack() {
  ReleaseFreeMemory();
  active_ = false;
  quiet_since_ms_ = -1;
}

bool SystemClock::SetSince(const WallReading& from) {
  struct timespec ts {};
  clock_gettime(CLOCK_REALTIME, &ts);
  const int64_t apart = (Ms(ts) - from.utc_ms) - (MonotonicMs() - from.monotonic_ms);
  return apart > kSetToleranceMs || apart < -kSetToleranceMs;
}

bool SystemClock::WaitReadableOnWallClock(std::span<const int> fds, const WallReading& from,
                                          int timeout_ms) {
  if (timeout_ms <= 0) {
    WaitReadable(fds, timeout_ms);
    return false;
  }
  // Aimed at the reading's time, not at so long from now: the door's reading and this wait can
  // be apart (a slow line's flush comes between).
  const int64_t at_ms = from.utc_ms + timeout_ms;
  struct timespec at {
    static_cast<time_t>(at_ms / 1000), static_cast<long>(at_ms % 1000 * 1'000'000)
  };
  // The UTC clock does not jump when summer time begins or ends: the alarm goes at the change.
  const std::optional<time_t> change =
      offset_changes_.Next(static_cast<time_t>(from.utc_ms / 1000), at.tv_sec, ZoneOffsetAt);
  const bool at_change = change && *change <= at.tv_sec;
  if (at_change) at = {*change, 0};
  const bool armed = alarm_.Arm(at);
  // The alarm sees a set of the clock only from its arming on; one since the reading shows as
  // the wall clock having moved unlike the monotonic one, and ends the wait at once.
  if (SetSince(from)) {
    last_result_ = -1;  // nothing was waited on: what is readable is not known
    return true;
  }
  if (!armed) {
    // Without the alarm a step of the clock ends nothing: the wait is cut to a minute, after
    // which the door reads the clock and aims again.
    const int64_t left = timeout_ms - (MonotonicMs() - from.monotonic_ms);
    WaitReadable(fds, static_cast<int>(std::clamp<int64_t>(left, 0, kNoWallAlarmWaitMs)));
    return false;
  }
  std::vector<struct pollfd>& p = PollSet(fds);
  p.push_back({alarm_.Fd(), POLLIN, 0});
  // No timeout of its own: the alarm is the timeout, and a clock set ends the wait.
  if (PollGivingBack(p, p.size() - 1, timeout_ms, true) <= 0) return false;
  if ((last_wait_.back().revents & POLLIN) == 0) return false;
  const WallAlarm::Fired fired = alarm_.Take();
  return fired == WallAlarm::Fired::ClockSet || (fired == WallAlarm::Fired::Expired && at_change);
}

std::optional<std::string> ProcessEnvironment::Get(const std::string& name) const {
  const char* v = std::getenv(name.c_str());
  if (!v) return std::nullopt;
  return std::string(v);
}

MachineFacts LinuxMachine::Facts() const {
  MachineFacts f;
  struct utsname u {};
  if (uname(&u) == 0) {
    char* end = nullptr;
    f.os_major = static_cast<int>(std::strtol(u.release, &end, 10));
    // strtol stops at the first non-digit: release "6.8.0-45" gives 6, then 8 from behind the dot.
    if (end && *end == '.') f.os_minor = static_cast<int>(std::strtol(end + 1, nullptr, 10));
  }
#if defined(__x86_64__) || defined(__i386__)
  f.cpu_class = 4;
#else
  f.cpu_class = 0;
#endif
  return f;
}

}  // namespace platform
