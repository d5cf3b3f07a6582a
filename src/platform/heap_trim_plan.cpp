// When a wait gives the heap's freed pages back.
#include "platform/heap_trim_plan.h"

namespace platform {

TrimStep PlanTrim(bool active, int64_t quiet_ms, int timeout_ms) {
  // Nothing new to give back, or a short wait, which does not begin a quiet spell.
  if (!active || (timeout_ms >= 0 && timeout_ms < kLongWaitMs)) return {};
  if (quiet_ms >= kTrimSettleMs) return {.trim_now = true};
  const int left = kTrimSettleMs - static_cast<int>(quiet_ms);
  // A wait that ends within the settle time leaves the trim to the next one.
  if (timeout_ms >= 0 && timeout_ms <= left) return {};
  return {.settle_ms = left};
}

}  // namespace platform
