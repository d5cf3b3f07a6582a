// The time account: the clock read as the door counts it, and the caller's minutes.
#include "lintel/call/time_account.h"

#include <algorithm>

#include "lintel/text.h"

namespace lintel {

TimeKeeping ComputeTimeKeeping(int now, int door_start_minute, int logon_minute,
                               int time_left_at_entry, int sysop_time_adjust) {
  // In 32 bits: the 16-bit fields of a drop file can be anything, and their differences
  // need more room than the fields they are stored in.
  if (now < door_start_minute) now += 1440;
  const int32_t in_door = now - door_start_minute;
  int32_t used = now - logon_minute;
  if (used < 0) used += 1440;
  int32_t left = time_left_at_entry - sysop_time_adjust - in_door;
  if (left < 1) left = 0;
  return {ClampToInt16(used), ClampToInt16(left)};
}

int MinutesBetween(int from_minute, int to_minute) {
  const int minutes = to_minute - from_minute;
  return minutes < 0 ? minutes + 1440 : minutes;
}

int32_t TimeAccount::SecondsSinceMidnight() const {
  const platform::LocalTime t = clock_.Now();
  return t.hour * 3600 + t.minute * 60 + t.second;
}

int16_t TimeAccount::MinuteOfDay() const {
  const platform::LocalTime t = clock_.Now();
  return static_cast<int16_t>(t.hour * 60 + t.minute);
}

std::string TimeAccount::HourMinute() const {
  const platform::LocalTime t = clock_.Now();
  return TwoDigits(t.hour) + ":" + TwoDigits(t.minute);
}

std::string TimeAccount::DateText() const {
  const platform::LocalTime t = clock_.Now();
  return TwoDigits(t.month) + "-" + TwoDigits(t.day) + "-" + std::to_string(t.year);
}

std::string TimeAccount::TimeText() const {
  const platform::LocalTime t = clock_.Now();
  return TwoDigits(t.hour) + ":" + TwoDigits(t.minute) + ":" + TwoDigits(t.second);
}

void TimeAccount::UpdateAt(int minute_of_day) {
  const TimeKeeping t = ComputeTimeKeeping(minute_of_day, door_start_minute_, s_.LogonMinute,
                                           s_.TimeLeftAtEntry, s_.SysopTimeAdjust);
  s_.MinutesUsed = t.minutes_used;
  s_.TimeLeft = t.time_left;
}

int32_t TimeAccount::TimeRunsOutAt(int32_t now) const {
  // The figures change by the minute, and each minute has a half-minute at its start: the
  // next half-minute, then the start of each minute after it. An update at minute m leaves
  // under two minutes when the door's minutes by then reach `used_up` (ComputeTimeKeeping's
  // arithmetic solved for m, as every wait asks it: no walk through the day's minutes).
  const int32_t first = now - now % 30 + 30;
  if (first >= kSecondsPerDay) return -1;
  const int32_t used_up = s_.TimeLeftAtEntry - s_.SysopTimeAdjust - 1;
  const int32_t start = door_start_minute_;
  const int32_t first_minute = first / 60;
  auto at = [&](int32_t minute) { return minute == first_minute ? first : minute * 60; };
  if (now < 0) {
    // Not a time of day: the walk itself, whose minutes do not follow from the first.
    for (int32_t t = first; t < kSecondsPerDay; t = t - t % 60 + 60)
      if (ComputeTimeKeeping(t / 60, start, s_.LogonMinute, s_.TimeLeftAtEntry, s_.SysopTimeAdjust)
              .time_left < 2)
        return t;
    return -1;
  }
  constexpr int32_t kLastMinute = kSecondsPerDay / 60 - 1;
  // Minutes before the door's start minute count from it across midnight (1440 more); the
  // door's minutes grow by one a minute on each side of it.
  const int32_t before_end = std::min(kLastMinute, start - 1);
  const int32_t before = std::max(first_minute, used_up + start - 1440);
  if (first_minute <= before_end && before <= before_end) return at(before);
  const int32_t after = std::max({first_minute, start, used_up + start});
  return after <= kLastMinute ? at(after) : -1;
}

int32_t TimeAccount::IdleSeconds(int32_t& last_key_time) const {
  if (last_key_time < 1) last_key_time = SecondsSinceMidnight();
  const int32_t idle = SecondsSinceMidnight() - last_key_time;
  if (idle >= 0) return idle;
  // Across midnight the clock starts again from 0: a caller silent since before midnight has
  // been idle since then, and is timed out as at any other hour. A clock set back a little
  // (the end of summer time, a time server's step) is no midnight: that caller is not idle.
  return idle < -kSecondsPerDay / 2 ? idle + kSecondsPerDay : 0;
}

int16_t TimeAccount::InactivityLimitSeconds() const {
  return settings_.InactivityLimit < 60 ? kDefaultInactivityLimit : settings_.InactivityLimit;
}

TimeAccount::Due TimeAccount::Check(int32_t idle) {
  if (settings_.InactivityLimit < 60) settings_.InactivityLimit = kDefaultInactivityLimit;
  if (idle > settings_.InactivityLimit) return Due::Inactivity;
  if (s_.TimeLeft < 2) return Due::TimeUp;
  return Due::Nothing;
}

}  // namespace lintel
