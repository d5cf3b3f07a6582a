// When a wait gives the heap back: after a settle time of quiet, once per quiet spell.
#include "platform/heap_trim_plan.h"

#include <gtest/gtest.h>

namespace {

using platform::kTrimSettleMs;
using platform::PlanTrim;

TEST(HeapTrimPlan, OnlyOnceAQuietSpellHasBegun) {
  struct Case {
    bool active;
    int64_t quiet_ms;
    int timeout_ms;
    bool trim_now;
    int settle_ms;
  } const cases[] = {
      {false, 0, -1, false, -1},                        // trimmed already, nothing since
      {false, 99'000, 60'000, false, -1},               // still nothing since
      {true, 0, 999, false, -1},                        // a short wait
      {true, 0, 30, false, -1},                         // a key's sequence still coming
      {true, 0, -1, false, kTrimSettleMs},              // the next key: settle first
      {true, 0, 60'000, false, kTrimSettleMs},          // the same with a timeout
      {true, 0, kTrimSettleMs, false, -1},              // ends before the spell begins
      {true, 1000, 1200, false, kTrimSettleMs - 1000},  // the rest of the settle time
      {true, 1000, kTrimSettleMs - 1000, false, -1},    // ends within it
      {true, kTrimSettleMs, 1000, true, -1},            // quiet long enough: trim first
      {true, kTrimSettleMs + 500, -1, true, -1},        // and without a timeout
  };
  for (const Case& c : cases) {
    const platform::TrimStep step = PlanTrim(c.active, c.quiet_ms, c.timeout_ms);
    EXPECT_EQ(step.trim_now, c.trim_now) << c.active << " " << c.quiet_ms << " " << c.timeout_ms;
    EXPECT_EQ(step.settle_ms, c.settle_ms) << c.active << " " << c.quiet_ms << " " << c.timeout_ms;
  }
}

}  // namespace
