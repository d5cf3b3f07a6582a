// The wall-clock alarm and the real clock's wall-clock wait.
#include "platform/wall_alarm.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <ctime>

#include "platform/system_services.h"

namespace {

TEST(WallAlarm, AnAlarmInThePastFiresAtOnceAndIsTakenOnce) {
  platform::WallAlarm alarm;
  EXPECT_EQ(alarm.Fd(), -1);  // nothing opened before the first use
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  ASSERT_TRUE(alarm.Arm({now.tv_sec - 1, 0}));
  pollfd p{alarm.Fd(), POLLIN, 0};
  ASSERT_EQ(poll(&p, 1, 5000), 1);
  EXPECT_EQ(alarm.Take(), platform::WallAlarm::Fired::Expired);
  EXPECT_EQ(alarm.Take(), platform::WallAlarm::Fired::No);
  // Armed again far ahead, it is not readable.
  ASSERT_TRUE(alarm.Arm({now.tv_sec + 3600, 0}));
  EXPECT_EQ(poll(&p, 1, 0), 0);
}

// A readable descriptor ends a wall-clock wait of an hour; a short one runs out by itself.
TEST(WallAlarm, TheRealClocksWallClockWaitEndsOnADescriptorOrItsTime) {
  platform::SystemClock clock;
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  ASSERT_EQ(write(fds[1], "x", 1), 1);
  const int watched[1] = {fds[0]};
  EXPECT_FALSE(clock.WaitReadableOnWallClock(watched, clock.ReadWall(), 3'600'000));
  const int none[1] = {-1};
  EXPECT_FALSE(clock.WaitReadableOnWallClock(none, clock.ReadWall(), 20));
  close(fds[0]);
  close(fds[1]);
}

// A set of the clock between the reading and the wait (as if the clock had gone forward an
// hour since): the alarm, armed after it, could not see it; the wait ends at once and says so.
TEST(WallAlarm, TheRealClocksWaitEndsAtOnceForAClockSetSinceTheReading) {
  platform::SystemClock clock;
  const int none[1] = {-1};
  for (int64_t set_ms : {3'600'000, -3'600'000}) {
    platform::WallReading from = clock.ReadWall();
    from.utc_ms -= set_ms;
    EXPECT_TRUE(clock.WaitReadableOnWallClock(none, from, 7'200'000)) << set_ms;
  }
}

}  // namespace
