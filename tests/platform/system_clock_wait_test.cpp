// What the real clock's waits tell afterwards of the descriptors they waited on.
#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/system_services.h"

namespace {

// Only a descriptor the wait found readable is said to be quiet or not; of any other the clock
// cannot tell, and says readable, so nothing is skipped on a guess.
TEST(SystemClockWait, TellsWhichDescriptorsTheWaitFoundReadable) {
  platform::SystemClock clock;
  int busy[2], quiet[2];
  ASSERT_EQ(pipe(busy), 0);
  ASSERT_EQ(pipe(quiet), 0);
  ASSERT_EQ(write(busy[1], "x", 1), 1);
  const int watched[2] = {quiet[0], busy[0]};
  for (const bool wall_clock : {false, true}) {
    SCOPED_TRACE(wall_clock ? "wall-clock wait" : "plain wait");
    if (wall_clock) {
      clock.WaitReadableOnWallClock(watched, clock.ReadWall(), 3'600'000);
    } else {
      clock.WaitReadable(watched, 3'600'000);
    }
    EXPECT_TRUE(clock.WasReadable(busy[0]));
    EXPECT_FALSE(clock.WasReadable(quiet[0]));
    EXPECT_TRUE(clock.WasReadable(busy[1]));  // not waited on
    EXPECT_TRUE(clock.WasReadable(-1));
  }
  for (int fd : {busy[0], busy[1], quiet[0], quiet[1]}) close(fd);
}

}  // namespace
