// The caller's time account: minutes used, time left, idle time and the limits, with the
// arithmetic across midnight. It reads the clock, keeps the caller's time fields up to date and
// holds when the door started and when the last key came; it draws nothing and ends nothing: the
// watch asks it what is due and acts on it.
#pragma once

#include <cstdint>
#include <string>

#include "lintel/call/door_settings.h"
#include "lintel/caller.h"
#include "platform/clock.h"

namespace lintel {

struct TimeKeeping {
  int16_t minutes_used;
  int16_t time_left;
};

// now_minute: hours x 60 + minutes of the time of day.
TimeKeeping ComputeTimeKeeping(int now_minute, int door_start_minute, int logon_minute,
                               int time_left_at_entry, int sysop_time_adjust);

// The minutes from one minute of the day to a later one, across midnight.
int MinutesBetween(int from_minute, int to_minute);

class TimeAccount {
 public:
  // What a check of the limits found due.
  enum class Due { Nothing, Inactivity, TimeUp };
  // Without a limit of at least a minute the door allows five minutes without a key.
  static constexpr int16_t kDefaultInactivityLimit = 300;

  TimeAccount(platform::Clock& clock, Caller& s, DoorSettings& settings)
      : clock_(clock), s_(s), settings_(settings) {}

  int32_t SecondsSinceMidnight() const;
  int16_t MinuteOfDay() const;
  std::string HourMinute() const;  // hh:mm
  std::string DateText() const;    // mm-dd-yyyy
  std::string TimeText() const;    // hh:mm:ss

  // The door's minutes count from now.
  void StartDoorClock() { door_start_minute_ = MinuteOfDay(); }
  int16_t DoorStartMinute() const { return door_start_minute_; }
  // When the caller or the sysop last pressed a key (seconds since midnight); the idle time
  // counts from it.
  int32_t& LastKeyTime() { return last_key_time_; }
  int32_t LastKeyTime() const { return last_key_time_; }

  // Brings MinutesUsed and TimeLeft up to the clock.
  void Update() { UpdateAt(MinuteOfDay()); }
  // The same as at a minute of the day (hours x 60 + minutes).
  void UpdateAt(int minute_of_day);
  // The first half-minute (a second since midnight, after `now`, before midnight) at which
  // an update finds the time left under two minutes, where the time runs out; -1: none today.
  int32_t TimeRunsOutAt(int32_t now) const;
  static constexpr int32_t kSecondsPerDay = 86400;

  // Seconds since last_key_time (a time of 0 or below starts counting now), across midnight.
  int32_t IdleSeconds(int32_t& last_key_time) const;
  // The inactivity limit in force: a limit under a minute stands for five minutes.
  int16_t InactivityLimitSeconds() const;
  // The limit that has run out, the inactivity limit first; fixes a limit under a minute.
  Due Check(int32_t idle);

 private:
  platform::Clock& clock_;
  Caller& s_;
  DoorSettings& settings_;
  int16_t door_start_minute_ = 0;
  int32_t last_key_time_ = 0;
};

}  // namespace lintel
