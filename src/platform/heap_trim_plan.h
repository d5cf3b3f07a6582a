// When a wait gives the heap's freed pages back: once a quiet spell has really begun, not before
// every wait for the caller's next key (each of those follows activity and is long, and a trim
// costs the pages faulted in again by the next page drawn). Pure: no clock, no I/O.
#pragma once

#include <cstdint>

namespace platform {

// A wait of this long or longer (or one without a timeout) may begin a quiet spell.
inline constexpr int kLongWaitMs = 1000;
// The quiet before a trim: a caller who is reading or typing sends the next key sooner.
inline constexpr int kTrimSettleMs = 1500;

struct TrimStep {
  bool trim_now = false;  // trim before the wait
  int settle_ms = -1;     // >= 0: wait this long first, then trim and wait the rest; -1: no split
};

// How a wait of `timeout_ms` (< 0: none) begins: `active` when anything came since the last
// trim, `quiet_ms` how long the long waits since it came have been quiet so far.
TrimStep PlanTrim(bool active, int64_t quiet_ms, int timeout_ms);

}  // namespace platform
