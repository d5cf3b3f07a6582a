// Local time's next change of offset, found in a time zone.
#include "platform/offset_change.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

namespace {

using platform::LocalOffset;
using platform::NextOffsetChange;

TEST(OffsetChange, TheFirstSecondOfTheNewOffsetWithinTheSpan) {
  const time_t change = 1'000'000;
  auto zone = [&](time_t t) { return t < change ? LocalOffset{3600, 0} : LocalOffset{7200, 1}; };
  EXPECT_EQ(NextOffsetChange(0, 3'000'000, zone), change);             // weeks ahead
  EXPECT_EQ(NextOffsetChange(change - 1, change, zone), change);       // a second ahead
  EXPECT_EQ(NextOffsetChange(0, change - 1, zone), std::nullopt);      // past the span
  EXPECT_EQ(NextOffsetChange(change, 9'000'000, zone), std::nullopt);  // none after it
}

// Central European time, as the machine's zone: summer time began at 01:00 UTC on 29 March
// 2026 and ends at 01:00 UTC on 25 October.
TEST(OffsetChange, SummerTimeInTheMachinesZone) {
  const char* was = std::getenv("TZ");
  const std::string before = was ? was : "";
  setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
  tzset();
  const time_t begins = 1774746000;  // 2026-03-29 01:00:00 UTC
  const time_t ends = 1792890000;    // 2026-10-25 01:00:00 UTC
  EXPECT_EQ(NextOffsetChange(begins - 86400 * 20, begins + 10, platform::ZoneOffsetAt), begins);
  EXPECT_EQ(platform::ZoneOffsetAt(begins).seconds, 7200);
  EXPECT_EQ(NextOffsetChange(begins, ends + 10, platform::ZoneOffsetAt), ends);
  EXPECT_EQ(platform::ZoneOffsetAt(ends).seconds, 3600);
  if (was) {
    setenv("TZ", before.c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  tzset();
}

// The cache answers as the search does, and asks the zone again only past what it searched.
TEST(OffsetChange, TheCacheAnswersAsTheSearchAndSearchesASpanOnce) {
  const time_t change = 1'000'000;
  int asked = 0;
  auto zone = [&](time_t t) {
    ++asked;
    return t < change ? LocalOffset{3600, 0} : LocalOffset{7200, 1};
  };
  platform::OffsetChangeCache cache;
  struct Case {
    time_t from, until;
  } const cases[] = {{change - 90'000, change - 89'990},
                     {change - 89'000, change - 88'000},
                     {change - 10, change - 1},
                     {change - 10, change + 5},
                     {change - 1, change},
                     {change, change + 30},
                     {change + 50, change + 90'000},
                     {change - 5, change - 1}};
  for (const Case& c : cases)
    EXPECT_EQ(cache.Next(c.from, c.until, zone), NextOffsetChange(c.from, c.until, zone))
        << c.from << " " << c.until;
  asked = 0;
  EXPECT_EQ(cache.Next(change - 4, change - 2, zone), std::nullopt);  // searched just now
  EXPECT_EQ(asked, 0);
}

}  // namespace
