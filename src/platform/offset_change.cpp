// The search for local time's next change of offset from UTC.
#include "platform/offset_change.h"

#include <algorithm>

namespace platform {

namespace {
constexpr time_t kDay = 86400;
}  // namespace

LocalOffset ZoneOffsetAt(time_t t) {
  struct tm tm {};
  localtime_r(&t, &tm);
  return {tm.tm_gmtoff, tm.tm_isdst > 0 ? 1 : 0};
}

std::optional<time_t> NextOffsetChange(time_t from, time_t until,
                                       const std::function<LocalOffset(time_t)>& offset_at) {
  const LocalOffset at_start = offset_at(from);
  for (time_t lo = from; lo < until;) {
    time_t hi = std::min(until, lo + kDay);
    if (offset_at(hi) == at_start) {
      lo = hi;
      continue;
    }
    while (hi - lo > 1) {  // offset(lo) is the first one, offset(hi) is not
      const time_t mid = lo + (hi - lo) / 2;
      (offset_at(mid) == at_start ? lo : hi) = mid;
    }
    return hi;
  }
  return std::nullopt;
}

std::optional<time_t> OffsetChangeCache::Next(time_t from, time_t until,
                                              const std::function<LocalOffset(time_t)>& offset_at) {
  if (known_ && from >= same_from_ && until <= same_until_) return std::nullopt;
  const time_t ahead = std::max(until, from + kDay);
  const std::optional<time_t> change = NextOffsetChange(from, ahead, offset_at);
  known_ = true;
  same_from_ = from;
  same_until_ = change ? *change - 1 : ahead;
  if (change && *change <= until) return change;
  return std::nullopt;
}

}  // namespace platform
