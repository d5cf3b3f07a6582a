// The time account alone: a clock and a caller's record, no door.
#include "lintel/call/time_account.h"

#include <gtest/gtest.h>

#include "platform/fake/fakes.h"

namespace {

using lintel::TimeAccount;

struct Account : ::testing::Test {
  fakes::FakeClock clock{{2026, 12, 21, 23, 58, 0}};
  lintel::Caller s;
  lintel::DoorSettings settings;
  TimeAccount account{clock, s, settings};
};

TEST_F(Account, MinutesUsedAndTimeLeftRunOnAcrossMidnight) {
  s.LogonMinute = 23 * 60 + 50;
  clock.SetTime(23, 55, 0);  // the door started
  account.StartDoorClock();
  clock.SetTime(23, 58, 0);
  s.TimeLeftAtEntry = 30;
  s.SysopTimeAdjust = -5;        // the sysop gave five minutes more
  clock.Advance(7 * 60 * 1000);  // 00:05
  account.Update();
  EXPECT_EQ(account.HourMinute(), "00:05");
  EXPECT_EQ(account.DateText(), "12-22-2026");
  EXPECT_EQ(s.MinutesUsed, 15);
  EXPECT_EQ(s.TimeLeft, 25);
  EXPECT_EQ(lintel::MinutesBetween(23 * 60 + 58, 5), 7);
}

TEST_F(Account, InactivityComesFirstAndALimitUnderAMinuteIsFiveMinutes) {
  s.TimeLeft = 1;
  settings.InactivityLimit = 30;
  EXPECT_EQ(account.Check(300), TimeAccount::Due::TimeUp);
  EXPECT_EQ(settings.InactivityLimit, TimeAccount::kDefaultInactivityLimit);
  EXPECT_EQ(account.Check(301), TimeAccount::Due::Inactivity);
  s.TimeLeft = 2;
  EXPECT_EQ(account.Check(300), TimeAccount::Due::Nothing);
}

TEST_F(Account, IdleTimeStartsAtTheFirstLook) {
  int32_t last = 0;
  EXPECT_EQ(account.IdleSeconds(last), 0);
  EXPECT_EQ(last, account.SecondsSinceMidnight());
  clock.Advance(42'000);
  EXPECT_EQ(account.IdleSeconds(last), 42);
}

// The time runs out at the first half-minute whose update leaves under two minutes: the start
// of the minute in which the door has used all but one, or none that day.
TEST_F(Account, TheTimeRunsOutAtTheHalfMinuteOfItsLastMinute) {
  struct Case {
    int start_minute, entry, adjust;
    int32_t now, at;
  } cases[] = {
      {600, 5, 0, 600 * 60 + 10, 604 * 60},
      {600, 5, 0, 604 * 60 + 10, 604 * 60 + 30},  // the minute's second half-minute
      {600, 5, -2, 600 * 60, 606 * 60},           // the sysop gave two minutes more
      {1430, 999, 0, 1439 * 60, -1},              // not before midnight
  };
  for (const Case& c : cases) {
    clock.SetTime(c.start_minute / 60, c.start_minute % 60, 0);
    account.StartDoorClock();
    s.TimeLeftAtEntry = static_cast<int16_t>(c.entry);
    s.SysopTimeAdjust = static_cast<int16_t>(c.adjust);
    EXPECT_EQ(account.TimeRunsOutAt(c.now), c.at) << c.now;
  }
}

}  // namespace
