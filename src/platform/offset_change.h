// When local time next changes its offset from UTC (summer time begins or ends): a wall-clock
// timer does not see it, since the UTC clock runs on, so a wait aimed at a time of day asks here.
#pragma once

#include <ctime>
#include <functional>
#include <optional>

namespace platform {

// Local time's offset from UTC at a moment, and whether it is summer time there.
struct LocalOffset {
  long seconds = 0;
  int daylight = 0;
  bool operator==(const LocalOffset&) const = default;
};

// The offset of the machine's time zone (localtime_r's tm_gmtoff and tm_isdst).
LocalOffset ZoneOffsetAt(time_t t);

// The first second after `from`, and not after `until`, whose offset differs from the one at
// `from`, or nothing. The zone is sampled a day apart and the change found by halving, so a
// span of weeks costs a few dozen look-ups; two changes within one day are not told apart.
std::optional<time_t> NextOffsetChange(time_t from, time_t until,
                                       const std::function<LocalOffset(time_t)>& offset_at);

// NextOffsetChange for the waits of one process, which ask about the next seconds again and
// again: a span once searched is not searched again, a day ahead being searched at a time. The
// zone's rules are read once a process, so what was found holds however the clock is set.
class OffsetChangeCache {
 public:
  std::optional<time_t> Next(time_t from, time_t until,
                             const std::function<LocalOffset(time_t)>& offset_at);

 private:
  bool known_ = false;
  time_t same_from_ = 0, same_until_ = 0;  // the offset is the same from the one through the other
};

}  // namespace platform
