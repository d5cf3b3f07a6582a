// The wake plan: what GetInput's wait next has due, and the refresh a quiet sleep owes.
#include "lintel/door/wake_plan.h"

#include <gtest/gtest.h>

namespace {

using lintel::QuietSleep;
using lintel::WakeFacts;

TEST(WakePlan, SecondsUntilTheNextThingDue) {
  struct Case {
    const char* what;
    WakeFacts facts;
    int32_t seconds;
  } cases[] = {
      {"nobody watches: the inactivity limit",
       {.now = 1000, .last_key_time = 1000, .inactivity_limit = 300},
       301},
      {"the status line shown: its half-minute",
       {.now = 1000, .last_key_time = 1000, .inactivity_limit = 300, .status_shown = true},
       20},
      {"a serial line: its first window",
       {.now = 1000, .last_key_time = 1000, .inactivity_limit = 300, .reopens_line = true},
       50},
      {"a serial line inside a window: each second",
       {.now = 1052, .last_key_time = 1000, .inactivity_limit = 300, .reopens_line = true},
       1},
      {"the input's own limit",
       {.now = 1000, .last_key_time = 1000, .inactivity_limit = 300, .input_deadline = 1181},
       181},
      {"the half-minute at which the time runs out",
       {.now = 1000, .last_key_time = 1000, .inactivity_limit = 300, .time_runs_out_at = 1200},
       200},
      {"the time up: at once",
       {.now = 1000, .last_key_time = 1000, .inactivity_limit = 300, .time_is_up = true},
       0},
      {"midnight first", {.now = 86300, .last_key_time = 86300, .inactivity_limit = 300}, 100},
      {"idle since before midnight",
       {.now = 100, .last_key_time = 86300, .inactivity_limit = 300},
       101},
      {"a clock set back: the limit counts from the key",
       {.now = 1000, .last_key_time = 1100, .inactivity_limit = 300},
       401},
  };
  for (const Case& c : cases) EXPECT_EQ(lintel::SecondsUntilDue(c.facts), c.seconds) << c.what;
}

TEST(WakePlan, TheRefreshAQuietSleepOwes) {
  struct Case {
    const char* what;
    QuietSleep sleep;
    int32_t now, owed;
  } cases[] = {
      {"a watched wait owes nothing", {.past_refreshes = false, .from = 1000}, 1100, -1},
      {"the last half-minute passed", {.past_refreshes = true, .from = 1000}, 1100, 1080},
      {"in a half-minute's second, the one before it",
       {.past_refreshes = true, .from = 1000},
       1110,
       1080},
      {"the pass's own half-minute only", {.past_refreshes = true, .from = 1000}, 1020, -1},
      {"none passed", {.past_refreshes = true, .from = 1000}, 1019, -1},
      {"across midnight", {.past_refreshes = true, .from = 86390}, 40, 86430},
      {"a clock set: on the clock as it was",
       {.past_refreshes = true,
        .from = 1000,
        .wall_ms = 1'000'500,
        .clock_changed = true,
        .elapsed_ms = 45'000},
       4645,
       1020},
  };
  for (const Case& c : cases) EXPECT_EQ(lintel::RefreshOwed(c.sleep, c.now), c.owed) << c.what;
}

}  // namespace
