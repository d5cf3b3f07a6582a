// GetInput's wait: asleep until the next second at which something is due, and the status
// refresh that a sleep has passed (nobody watched it, or it woke late), caught up before the
// limits are checked.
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
  WakeFacts facts{.now = now,
                  .last_key_time = time_.LastKeyTime(),
                  .inactivity_limit = time_.InactivityLimitSeconds(),
                  .input_deadline = input_deadline,
                  .time_runs_out_at = time_.TimeRunsOutAt(now),
                  .time_is_up = s_.TimeLeft < 2,
                  .status_shown = StatusLineWatched(),
                  .reopens_line = ReopensLineInQuietSpells()};
  const int32_t due = now + SecondsUntilDue(facts);
  // The second and the millisecond come from one reading, which may be a tick past the pass's
  // `now`: the wait is aimed at the due second itself, not at so many seconds from the reading.
  const platform::WallReading read = p_.clock.ReadWall();
  int64_t read_ms = int64_t{read.second_of_day} * 1000 + read.millisecond;
  if (read.second_of_day < now - TimeAccount::kSecondsPerDay / 2)
    read_ms += int64_t{TimeAccount::kSecondsPerDay} * 1000;  // midnight came since the pass
  int64_t wait_ms = int64_t{due} * 1000 - read_ms + kPastTheSecondMs;
  // A clock set back under the pass: the next pass aims from the new time of day.
  if (read_ms < int64_t{now} * 1000) wait_ms = 1;
  int ms = static_cast<int>(
      std::clamp<int64_t>(wait_ms, 1, int64_t{TimeAccount::kSecondsPerDay} * 1000));
  if (monitor_.Backlogged()) ms = std::min(ms, kBackloggedWaitMs);
  // Any sleep can land past a half-minute (a busy machine wakes it late), watched or not: the
  // next pass catches up what it passed.
  QuietSleep sleep{.past_refreshes = true, .from = now, .wall_ms = read_ms};
  const int64_t start = p_.clock.MonotonicMs();
  sleep.clock_changed = WaitForKeys(ms, true, &read);
  sleep.elapsed_ms = p_.clock.MonotonicMs() - start;
  return sleep;
}

void Door::CatchUpRefresh(const QuietSleep& sleep, int32_t now, int32_t& refreshed_at) {
  const int32_t owed = RefreshOwed(sleep, now);
  if (owed < 0 || owed % TimeAccount::kSecondsPerDay == refreshed_at) return;
  refreshed_at = owed % TimeAccount::kSecondsPerDay;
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
