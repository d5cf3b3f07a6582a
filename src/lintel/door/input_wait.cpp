// GetInput's wait: asleep until the next second at which something is due, and the status
// refreshes that a sleep nobody watched has passed, caught up before the limits are checked.
#include <algorithm>

#include "lintel/call/time_account.h"
#include "lintel/caller.h"
#include "lintel/display/door_output.h"
#include "lintel/door.h"
#include "lintel/door/monitor_link.h"
#include "lintel/door/wake_plan.h"
#include "lintel/serial/caller_keys.h"
#include "lintel/serial/serial_port.h"
#include "platform/platform.h"

namespace lintel {

namespace {
// Bytes that may still become a key are looked at again soon.
constexpr int kPendingKeyWaitMs = 30;
// A wake aimed at a whole second lands just after it.
constexpr int kPastTheSecondMs = 5;
// While a monitor has not taken all it was sent, the rest goes out with the next publish, which
// comes before each wait: the door wakes a few times a second until it is taken. A monitor that
// has stopped reading costs four wakes a second, and nothing of the caller's.
constexpr int kBackloggedWaitMs = 250;
}  // namespace

bool Door::StatusLineWatched() const {
  return (s_.LocalDisplay == kTrue && p_.presenter.Shows()) || monitor_.Attached() > 0;
}

bool Door::ReopensLineInQuietSpells() const {
  // A handed-over connection (a socket, a pipe, a pty) is only checked there, which every
  // pass does anyway; a device that cannot be opened again is taken back as it was.
  return !s_.FossilMode && port_.Reopenable() && (s_.BaudRate != "LOCAL" || !s_.LocalMode);
}

QuietSleep Door::WaitForInput(int32_t now, int32_t input_deadline) {
  // A key that may still be part of a sequence decides within tens of milliseconds.
  if (p_.keyboard.HasPending() || caller_keys_.Pending()) {
    WaitForKeys(kPendingKeyWaitMs, true);
    return {};
  }
  // Otherwise the door sleeps until the next whole second at which something is due, or a
  // key, a hang-up, a signal or a change of the clock comes. Nobody watching the status line,
  // an idle node at a menu sleeps until its inactivity limit.
  const bool watched = StatusLineWatched();
  WakeFacts facts{.now = now,
                  .last_key_time = time_.LastKeyTime(),
                  .inactivity_limit = time_.InactivityLimitSeconds(),
                  .input_deadline = input_deadline,
                  .time_runs_out_at = time_.TimeRunsOutAt(now),
                  .time_is_up = s_.TimeLeft < 2,
                  .status_shown = watched,
                  .reopens_line = ReopensLineInQuietSpells()};
  const int32_t seconds = SecondsUntilDue(facts);
  const int millisecond = p_.clock.MillisecondOfSecond();
  int ms = seconds * 1000 - millisecond + kPastTheSecondMs;
  if (monitor_.Backlogged()) ms = std::min(ms, kBackloggedWaitMs);
  ms = std::max(ms, 1);
  QuietSleep sleep{
      .past_refreshes = !watched, .from = now, .wall_ms = int64_t{now} * 1000 + millisecond};
  const int64_t start = p_.clock.MonotonicMs();
  sleep.clock_changed = WaitForKeys(ms, true, true);
  sleep.elapsed_ms = p_.clock.MonotonicMs() - start;
  return sleep;
}

void Door::CatchUpRefresh(const QuietSleep& sleep, int32_t now) {
  const int32_t owed = RefreshOwed(sleep, now);
  if (owed < 0) return;
  const int minute = owed % TimeAccount::kSecondsPerDay / 60;
  // In the minute of the pass the refresh is the one that the half-minute made, the clock on
  // the status line included; one owed from a minute before (the half-minute before this
  // pass's own, or the clock has been set since) brings the figures to that minute, and the
  // next refresh draws them.
  if (minute == time_.MinuteOfDay()) {
    output_.UpdateStatusLine();
  } else {
    time_.UpdateAt(minute);
  }
}

}  // namespace lintel
