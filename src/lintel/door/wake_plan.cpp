// GetInput's wake plan: what is due next, and what a quiet sleep leaves to catch up.
#include "lintel/door/wake_plan.h"

#include <algorithm>
#include <iterator>

#include "lintel/call/time_account.h"

namespace lintel {

namespace {
constexpr int32_t kRefreshSeconds = 30;  // the status line's cadence
// The quiet spells' re-open windows: a serial line is closed and opened again in the five
// seconds after 50 and 110 seconds without a key.
constexpr int32_t kReopenWindows[] = {50, 110};
constexpr int32_t kReopenWindowSeconds = 5;
}  // namespace

bool InReopenWindow(int32_t idle) {
  return std::any_of(std::begin(kReopenWindows), std::end(kReopenWindows), [&](int32_t window) {
    return idle >= window && idle <= window + kReopenWindowSeconds;
  });
}

int32_t SecondsUntilDue(const WakeFacts& f) {
  if (f.time_is_up) return 0;
  int32_t due = TimeAccount::kSecondsPerDay - f.now;  // midnight
  auto until = [&](int32_t at) {
    if (at > f.now) due = std::min(due, at - f.now);
  };
  if (f.status_shown) until(f.now - f.now % kRefreshSeconds + kRefreshSeconds);
  // Idle since before midnight counts on across it; a clock set back leaves it below 0.
  int32_t idle = f.now - f.last_key_time;
  if (idle < -TimeAccount::kSecondsPerDay / 2) idle += TimeAccount::kSecondsPerDay;
  const int32_t quiet_from = f.now - idle;
  until(quiet_from + f.inactivity_limit + 1);  // the keyboard's time-out
  if (f.reopens_line) {
    for (int32_t window : kReopenWindows) {
      until(quiet_from + window);
    }
    if (InReopenWindow(idle)) until(f.now + 1);
  }
  if (f.input_deadline > 0) until(f.input_deadline);  // this input's own time limit
  if (f.time_runs_out_at >= 0) until(f.time_runs_out_at);
  return due;
}

int32_t RefreshOwed(const QuietSleep& sleep, int32_t now) {
  if (!sleep.past_refreshes) return -1;
  int32_t end = now;
  if (sleep.clock_changed) {
    // The cadence ran on the clock as it was, until the change ended the wait.
    end = static_cast<int32_t>((sleep.wall_ms + std::max<int64_t>(sleep.elapsed_ms, 0)) / 1000);
  } else if (end < sleep.from - TimeAccount::kSecondsPerDay / 2) {
    end += TimeAccount::kSecondsPerDay;  // the sleep crossed midnight
  }
  int32_t owed = end - end % kRefreshSeconds;
  if (!sleep.clock_changed && owed == end) owed -= kRefreshSeconds;  // the pass's own refresh
  return owed > sleep.from ? owed : -1;
}

}  // namespace lintel
