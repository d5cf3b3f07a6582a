// The time account alone: a clock and a caller's record, no door.
#include "lintel/call/time_account.h"

#include <gtest/gtest.h>

#include "platform/fake/fakes.h"

namespace {

using lintel::TimeAccount;

// Sets a fake clock and a caller record by hand, so that elapsed minutes and idle seconds come out
// exact. The account works on the tests' own caller and settings: they change these after it is
// built and read its results back from them. It is declared last because it is built from the
// other three.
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
  // Ten minutes have run since the door started at 23:55, so 30 + 5 - 10 = 25. Minutes used count
  // from the logon at 23:50 instead.
  EXPECT_EQ(s.TimeLeft, 25);
  EXPECT_EQ(lintel::MinutesBetween(23 * 60 + 58, 5), 7);
}

TEST_F(Account, InactivityComesFirstAndALimitUnderAMinuteIsFiveMinutes) {
  s.TimeLeft = 1;
  settings.InactivityLimit = 30;
  EXPECT_EQ(account.Check(300), TimeAccount::Due::TimeUp);
  EXPECT_EQ(settings.InactivityLimit, TimeAccount::kDefaultInactivityLimit);
  // The time is up here as well, yet inactivity is reported; 300 seconds was exactly the limit and
  // did not count.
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

// The minute the time runs out follows from the account's figures as the walk through the
// day's half-minutes and minutes finds it, update by update, on each side of the door's start
// minute and of midnight.
TEST_F(Account, TheTimeRunsOutWhereAWalkThroughTheDayFindsIt) {
  auto walk = [&](int32_t now) {
    for (int32_t at = now - now % 30 + 30; at < TimeAccount::kSecondsPerDay; at = at - at % 60 + 60)
      if (lintel::ComputeTimeKeeping(at / 60, account.DoorStartMinute(), s.LogonMinute,
                                     s.TimeLeftAtEntry, s.SysopTimeAdjust)
              .time_left < 2)
        return at;
    return -1;
  };
  const int starts[] = {0, 1, 600, 1380, 1439};
  const int entries[] = {-5, 0, 1, 2, 3, 5, 60, 900, 1439, 1441, 1500, 3000, 32767};
  const int adjusts[] = {-32768, -1440, -2, 0, 1, 7, 32767};
  for (int start : starts) {
    clock.SetTime(start / 60, start % 60, 0);
    account.StartDoorClock();
    const int32_t s60 = start * 60;
    const int32_t nows[] = {-90,    -31,     -1,       0,        29,       30,
                            59,     60,      61,       s60 - 31, s60 - 30, s60 - 1,
                            s60,    s60 + 1, s60 + 29, s60 + 30, s60 + 89, 43'210,
                            86'339, 86'340,  86'369,   86'370,   86'399};
    for (int entry : entries)
      for (int adjust : adjusts) {
        s.TimeLeftAtEntry = static_cast<int16_t>(entry);
        s.SysopTimeAdjust = static_cast<int16_t>(adjust);
        for (int32_t now : nows)
          ASSERT_EQ(account.TimeRunsOutAt(now), walk(now))
              << "start " << start << " entry " << entry << " adjust " << adjust << " now " << now;
      }
  }
}

}  // namespace
