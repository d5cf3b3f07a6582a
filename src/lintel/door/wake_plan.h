// When GetInput's wait next has something due, from the call's times and who is watching; and
// what a sleep past the status line's half-minutes leaves to catch up. Pure: no clock, no I/O.
#pragma once

#include <cstdint>

namespace lintel {

struct WakeFacts {
  int32_t now = 0;                // seconds since midnight
  int32_t last_key_time = 0;      // seconds since midnight
  int32_t inactivity_limit = 0;   // seconds, the limit in force
  int32_t input_deadline = 0;     // this input's own time limit, seconds since midnight; 0: none
  int32_t time_runs_out_at = -1;  // the half-minute whose update ends the time; -1: none today
  bool time_is_up = false;        // the time left is under two minutes: the next pass ends it
  bool status_shown = false;      // a screen shows the status line, refreshed each half-minute
  bool reopens_line = false;      // a serial device is closed and opened in the quiet spells
};

// Whole seconds from `now` to the next second at which something is due, midnight at the
// latest (the seconds-since-midnight sums start again there); 0: due at once.
int32_t SecondsUntilDue(const WakeFacts& f);
// Whether `idle` seconds without a key fall in one of the quiet spells' re-open windows (the
// five seconds after 50 and after 110): the time watch re-opens a serial line in them, and the
// plan wakes for them.
bool InReopenWindow(int32_t idle);

// A wait that may have slept past the status line's half-minutes: nobody watched it, or it
// woke late.
struct QuietSleep {
  bool past_refreshes = false;  // false: nothing to catch up (a short wait for a key's rest)
  int32_t from = 0;             // the pass's second when it began
  int64_t wall_ms = 0;          // the wall clock then: from x 1000 + the millisecond
  // The wall clock was set, or local time changed its offset, and ended the wait, which had
  // run elapsed_ms on the clock as it was before.
  bool clock_changed = false;
  int64_t elapsed_ms = 0;
};

// The half-minute whose refresh such a sleep owes, to be made before the limits are checked,
// as seconds counted from the midnight before `from` (so past 86399 when the sleep crossed
// midnight); -1: none. It is the latest one the per-half-minute cadence would have refreshed
// at, except the pass's own second (now), whose refresh comes after the check as always.
int32_t RefreshOwed(const QuietSleep& sleep, int32_t now);

}  // namespace lintel
