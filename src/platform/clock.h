// The clock seam: local time of day and date, sleeping, and waiting for input.
#pragma once

#include <cstdint>
#include <span>

namespace platform {

struct LocalTime {
  int year = 2000, month = 1, day = 1;  // month 1-12
  int hour = 0, minute = 0, second = 0;
};

// One reading of the wall clock: the local second of the day and how far into it, taken
// together (two readings can straddle a tick), with the UTC and monotonic clocks at the same
// moment, from which a wall-clock wait is aimed and a clock set since is told.
struct WallReading {
  int32_t second_of_day = 0;  // local time
  int millisecond = 0;        // 0 to 999
  int64_t utc_ms = 0;         // milliseconds since the epoch
  int64_t monotonic_ms = 0;   // MonotonicMs()
};

// The longest wall-clock wait where the system gives no wall-clock alarm: a step of the clock
// then ends nothing, and the door reads the clock and aims again at least this often.
constexpr int kNoWallAlarmWaitMs = 60'000;

class Clock {
 public:
  virtual ~Clock() = default;
  virtual LocalTime Now() = 0;
  // The time of day to the millisecond, so a wait can aim at a whole second.
  virtual WallReading ReadWall() = 0;
  // Milliseconds on a clock that never jumps, for short intervals.
  virtual int64_t MonotonicMs() = 0;
  virtual void SleepMs(int64_t ms) = 0;
  // Waits until one of the descriptors is readable (or hung up) or the timeout passes.
  // Descriptors below 0 are ignored.
  virtual void WaitReadable(std::span<const int> fds, int timeout_ms) = 0;
  // The same, for a wait aimed at a time of day: it ends timeout_ms of wall-clock time after
  // the reading `from`, and also when the wall clock is set (by hand or by a time server's
  // step) and when local time changes its offset from UTC (summer time begins or ends), so
  // that a sleep of hours is aimed again. A set since `from` ends it at once. True when one of
  // those changes ended it.
  virtual bool WaitReadableOnWallClock(std::span<const int> fds, const WallReading& from,
                                       int timeout_ms) = 0;
  // After a wait: whether `fd` was found readable (or hung up). True whenever it cannot tell
  // (a descriptor the wait did not include, a wait a signal cut short, a clock that keeps no
  // record), so work skipped on false is work that would have found nothing.
  virtual bool WasReadable(int fd) const {
    (void)fd;
    return true;
  }
};

}  // namespace platform
