// GetInput's wait: how long an idle node sleeps, who makes it wake each half-minute, and the
// wall clock's changes that wake it.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "support/door_harness.h"
#include "support/door_probe.h"
#include "support/door_sys_fixture.h"
#include "support/fake_monitor.h"

namespace {

using fakes::CrLf;
using fakes::DoorHarness;
using Wait = fakes::FakeClock::Wait;

// The wall-clock waits from the `from`th wait on.
std::vector<Wait> WallWaits(const DoorHarness& h, size_t from = 0) {
  std::vector<Wait> waits;
  for (size_t i = from; i < h.clock.wait_log.size(); ++i)
    if (h.clock.wait_log[i].wall) waits.push_back(h.clock.wait_log[i]);
  return waits;
}

// Where a wait ends, as a second of the day (the harness starts at 11:24:35, virtual 0 ms,
// and no clock is set); -1 when it is not 5 ms past a whole second.
int64_t WakeSecond(const Wait& w) {
  const int64_t end = w.at + w.timeout_ms;
  if (end % 1000 != 5) return -1;
  return (11 * 60 + 24) * 60 + 35 + end / 1000;
}

// A caller on a handed-over connection, as a BBS hands one over; `watched`: the local screen
// shown with the local display on, else neither.
void Connect(DoorHarness& h, bool watched, int16_t minutes = 500) {
  h.presenter.shows = watched;
  fakes::ConnectCall(h.door, {.minutes = minutes});
}

// Nobody watching, an idle caller at a prompt costs one wake-up until the key comes at 125 s;
// with the status line on a screen the door wakes at each half-minute to refresh it.
TEST(InputWait, UnwatchedSleepsUntilSomethingIsDueWatchedWakesEachHalfMinute) {
  for (bool watched : {false, true}) {
    DoorHarness h;
    Connect(h, watched);
    h.Caller("x\r", 125'000);
    h.door.GetInput(fakes::kLineInput);
    EXPECT_EQ(h.door.input().InputText, "x");
    const std::vector<Wait> waits = WallWaits(h);
    if (!watched) {
      ASSERT_EQ(waits.size(), 1u);
      EXPECT_GT(waits[0].timeout_ms, 125'000);  // aimed at the next limit, hours away
      continue;
    }
    // 11:24:35 to 11:26:40: the half-minutes 11:25:00 to 11:26:30, one wait to each.
    ASSERT_EQ(waits.size(), 5u);
    for (size_t i = 0; i < 4; ++i) {
      EXPECT_LE(waits[i].timeout_ms, 30'005) << i;
      EXPECT_EQ((waits[i].at + waits[i].timeout_ms - 25'000) % 30'000, 5) << i;
    }
  }
}

// A watched wait whose pass and wake do not keep to the second: the pass's second ticks before
// the wait reads the millisecond, or the wake comes seconds late (a busy machine). The wait is
// aimed at the half-minute itself, and one it slept past is refreshed when it wakes.
TEST(InputWait, AWatchedWaitThatMissesTheSecondStillRefreshesTheHalfMinute) {
  struct Case {
    const char* what;
    int start_second;    // 11:24:ss
    int64_t late_ms;     // virtual time that passes between the pass's second and its wait
    int64_t first_wake;  // where the first wait ends; -1: not looked at
  } cases[] = {
      {"the second ticks", 35, 1000, 25'005},
      {"a late wake", 59, 2000, -1},
  };
  for (const Case& c : cases) {
    DoorHarness h;
    h.clock.SetTime(11, 24, c.start_second);
    Connect(h, true);
    h.keyboard.Then([&] { h.clock.Advance(c.late_ms); });
    h.Caller("x\r", 10'000 + (59 - c.start_second) * 1000);  // at 11:25:09
    h.door.GetInput(fakes::kLineInput);
    const std::vector<Wait> waits = WallWaits(h);
    ASSERT_FALSE(waits.empty()) << c.what;
    if (c.first_wake >= 0) {
      EXPECT_EQ(waits[0].at + waits[0].timeout_ms, c.first_wake) << c.what;
    }
    // The status line was drawn in the minute of the half-minute 11:25:00.
    EXPECT_NE(h.Row(25).find("11:25"), std::string::npos) << c.what << ": " << h.Row(25);
  }
}

// The windows of a quiet spell wake the door only for a serial device, which they close and
// open again; a handed-over connection is only checked there, as each pass checks it.
TEST(InputWait, TheQuietSpellsWindowsWakeOnlyASerialLine) {
  for (bool serial : {false, true}) {
    DoorHarness h;
    h.presenter.shows = false;
    fakes::ConnectCall(h.door, {.minutes = 500});
    if (serial) {
      h.s().FossilMode = false;
      h.s().ComPort = 1;
      h.s().BaudRate = "2400";
      lintel::DoorProbe(h.door).OpenLine(lintel::PortMode::Uart);
    }
    const int opens = h.transports.opens;
    h.Caller("x\r", 130'000);
    h.door.GetInput(fakes::kLineInput);
    auto in_window = [](const Wait& w) {
      const int64_t idle = w.at / 1000;
      return (idle >= 50 && idle <= 55) || (idle >= 110 && idle <= 115);
    };
    const std::vector<Wait> waits = WallWaits(h);
    EXPECT_EQ(std::any_of(waits.begin(), waits.end(), in_window), serial);
    EXPECT_EQ(h.transports.opens > opens, serial);
    if (!serial) {
      EXPECT_EQ(waits.size(), 1u);
    }
  }
}

// A key that comes in a window closes and opens only a line that can be opened again: a
// handed-over connection out of FOSSIL mode is only checked, with no pause before the key.
TEST(InputWait, AKeyInAWindowReopensOnlyAReopenableLine) {
  for (bool serial : {false, true}) {
    DoorHarness h;
    Connect(h, false);
    h.s().FossilMode = false;
    h.s().ComPort = 1;
    h.s().BaudRate = "2400";
    if (serial) lintel::DoorProbe(h.door).OpenLine(lintel::PortMode::Uart);
    const int opens = h.transports.opens;
    h.Caller("x\r", 52'000);  // 52 s without a key: in the first window
    h.door.GetInput(fakes::kLineInput);
    EXPECT_EQ(h.door.input().InputText, "x") << serial;
    EXPECT_EQ(h.transports.opens > opens, serial) << serial;
    // The close and open's settling pause comes only with a device closed.
    EXPECT_EQ(h.clock.ms() > 53'000, serial) << serial;
  }
}

// The wall clock set forward or back, or summer time beginning, while the door sleeps: the
// sleep ends there and the next one is aimed from the new time of day.
TEST(InputWait, AClockStepOrASummerTimeChangeWakesTheDoor) {
  struct Case {
    const char* what;
    int seconds;
    bool daylight;
    int64_t next_timeout_ms;  // the inactivity limit (6000 s) from the new time
  } cases[] = {
      {"set forward", 3600, false, (6001 - 3610) * 1000 + 5},
      {"summer time begins", 3600, true, (6001 - 3610) * 1000 + 5},
      {"set back a minute", -60, false, (6001 + 50) * 1000 + 5},
  };
  for (const Case& c : cases) {
    DoorHarness h;
    Connect(h, false, 999);
    h.settings().InactivityLimit = 6000;
    if (c.daylight) {
      h.clock.ChangeLocalOffset(10'000, c.seconds);
    } else {
      h.clock.StepWallClock(10'000, c.seconds);
    }
    h.Caller("x\r", 20'000);
    h.door.GetInput(fakes::kLineInput);
    const std::vector<Wait> waits = WallWaits(h);
    ASSERT_EQ(waits.size(), 2u) << c.what;
    EXPECT_EQ(waits[0].timeout_ms, 6001 * 1000 + 5) << c.what;
    EXPECT_EQ(waits[1].at, 10'000) << c.what;
    EXPECT_EQ(waits[1].timeout_ms, c.next_timeout_ms) << c.what;
  }
}

// The wall clock set between the door's reading of it and the wait (a slow line's flush comes
// between): the wait, aimed from the reading, ends at once, and the next is aimed from the new
// time of day.
TEST(InputWait, AClockSetBetweenTheReadingAndTheWaitEndsItAtOnce) {
  for (int seconds : {3600, -60}) {
    DoorHarness h;
    Connect(h, false, 999);
    h.settings().InactivityLimit = 6000;
    int64_t read_at = -1;
    h.transports.line().while_sending = [&] {
      if (read_at >= 0) return;
      read_at = h.clock.ms();
      h.clock.StepWallClock(read_at + 100, seconds);
      h.clock.Advance(300);
    };
    h.Caller("x\r", 20'000);
    h.door.GetInput(fakes::kLineInput);
    EXPECT_EQ(h.door.input().InputText, "x") << seconds;
    const std::vector<Wait> waits = WallWaits(h);
    ASSERT_EQ(waits.size(), 2u) << seconds;
    EXPECT_EQ(waits[0].at, read_at + 300) << seconds;
    EXPECT_EQ(waits[0].timeout_ms, 6001 * 1000 + 5 - read_at) << seconds;
    EXPECT_EQ(waits[1].at, waits[0].at) << seconds;  // the first ended at once
    EXPECT_EQ(waits[1].timeout_ms, (6001 - seconds) * 1000 + 5 - 300 - read_at) << seconds;
  }
}

// A monitor server that a sysop's monitor attaches to when the door next services it.
struct AttachingMonitor : fakes::FakeMonitor {
  bool connecting = false;
  void Service() override {
    FakeMonitor::Service();
    if (connecting) attached = 1;
  }
};

// A monitor attaching in the middle of an unwatched sleep: its connection wakes the door, which
// tells it the status as it is then, and from there on the door wakes at each half-minute.
TEST(InputWait, AMonitorAttachingDuringAnUnwatchedSleepStartsTheHalfMinutes) {
  DoorHarness h;
  AttachingMonitor server;
  server.fds = {10};
  h.platform.open_monitor = [&](int, std::string&) { return &server; };
  h.presenter.shows = false;
  fakes::ConnectCall(h.door, {.minutes = 500});
  lintel::DoorProbe(h.door).OpenMonitor();
  const int64_t attach_at = 42'000;  // 11:25:17
  h.clock.ReadableWhen(10, [&] {
    server.connecting = h.clock.ms() >= attach_at;
    return server.connecting && server.attached == 0;
  });
  h.Caller("x\r", 125'000);  // 11:26:40
  const size_t log_from = h.clock.wait_log.size();
  const size_t published_from = server.published.size();
  h.door.GetInput(fakes::kLineInput);
  EXPECT_EQ(h.door.input().InputText, "x");
  const std::vector<Wait> waits = WallWaits(h, log_from);
  // The sleep aimed at the inactivity limit, ended by the connection.
  ASSERT_GE(waits.size(), 2u);
  EXPECT_GT(waits[0].timeout_ms, 125'000);
  EXPECT_GE(waits[1].at, attach_at);
  EXPECT_LT(waits[1].at, attach_at + fakes::FakeClock::kReadyStepMs);
  // The status it was told first is the one at the attaching: 42 seconds without a key.
  ASSERT_GT(server.published.size(), published_from);
  EXPECT_EQ(server.published[published_from].status.idle_seconds, 42u);
  // 11:25:30, 11:26:00, 11:26:30 and then the next limit: each wait after it ends on a
  // half-minute.
  ASSERT_EQ(waits.size(), 5u);
  for (size_t i = 1; i < 4; ++i) EXPECT_EQ(WakeSecond(waits[i]) % 30, 0) << i;
  EXPECT_EQ(WakeSecond(waits[1]), (11 * 60 + 25) * 60 + 30);
}

// F9 at the sysop's keyboard turns the local display on in the middle of a sleep: the status
// line is drawn there and then, and refreshed at each half-minute from that moment.
TEST(InputWait, TheLocalDisplayTurnedOnDuringASleepIsRefreshedFromThen) {
  DoorHarness h;
  Connect(h, true);
  h.s().LocalDisplay = 0;
  h.keyboard.Press(platform::Key::F9, 42'000);  // 11:25:17
  h.Caller("x\r", 125'000);                     // 11:26:40
  h.door.GetInput(fakes::kLineInput);
  EXPECT_EQ(h.door.input().InputText, "x");
  EXPECT_EQ(h.s().LocalDisplay, lintel::kTrue);
  const std::vector<Wait> waits = WallWaits(h);
  ASSERT_EQ(waits.size(), 5u);
  EXPECT_GT(waits[0].timeout_ms, 125'000);  // nobody watched: aimed at the next limit
  EXPECT_EQ(waits[1].at, 42'000);
  for (size_t i = 1; i < 4; ++i) EXPECT_EQ(WakeSecond(waits[i]) % 30, 0) << i;
  EXPECT_EQ(WakeSecond(waits[1]), (11 * 60 + 25) * 60 + 30);
  // The last refresh, at 11:26:30, drew the minute on the status line.
  EXPECT_NE(h.Row(25).find("11:26"), std::string::npos) << h.Row(25);
}

// Where the system gives no wall-clock alarm the wait is a plain one of at most a minute: the
// door still ends an input at its limit's second, and notices a clock set within that minute.
TEST(InputWait, WithoutAWallClockAlarmTheDoorStillMeetsItsDeadlines) {
  struct Case {
    const char* what;
    bool alarm;
    int step_seconds;  // the clock set forward at 30 s; 0: not set
    int64_t end_ms;    // where the input ends
  } cases[] = {
      {"alarm", true, 0, 181'000},
      {"no alarm", false, 0, 181'000},
      {"alarm, set forward", true, 600, 30'000},
      {"no alarm, set forward", false, 600, 60'000},
  };
  for (const Case& c : cases) {
    DoorHarness h;
    Connect(h, false);
    h.clock.wall_alarm = c.alarm;
    if (c.step_seconds != 0) h.clock.StepWallClock(30'000, c.step_seconds);
    lintel::InputOptions o = fakes::kLineInput;
    o.time_limit = 180;
    h.door.GetInput(o);
    EXPECT_EQ(h.door.input().InputText, "-1") << c.what;
    EXPECT_EQ(h.clock.ms() - h.clock.ms() % 1000, c.end_ms) << c.what;
    // Without the alarm the door wakes at least once a minute and aims again.
    const std::vector<Wait> waits = WallWaits(h);
    EXPECT_GE(waits.size(),
              c.alarm ? 1u : static_cast<size_t>(c.end_ms / platform::kNoWallAlarmWaitMs))
        << c.what;
  }
}

// Midnight ends a sleep too: the idle time and the time left count on across it, and the next
// sleep is aimed from the new day.
TEST(InputWait, MidnightEndsASleep) {
  DoorHarness h;
  h.clock.SetTime(23, 58, 0);
  Connect(h, false);
  h.Caller("x\r", 200'000);
  h.door.GetInput(fakes::kLineInput);
  const std::vector<Wait> waits = WallWaits(h);
  ASSERT_EQ(waits.size(), 2u);
  EXPECT_EQ(waits[0].timeout_ms, 120'005);
  EXPECT_EQ(waits[1].at, 120'005);
  EXPECT_EQ(waits[1].timeout_ms, (15001 - 120) * 1000);  // the inactivity limit, from 23:58
}

// An input's own time limit counts on across midnight: 180 s from 23:59:00 end it at 00:02:01,
// the first second past the limit, as on any other side of the clock.
TEST(InputWait, AnInputsTimeLimitRunsOnAcrossMidnight) {
  for (int start_minute : {50, 59}) {
    DoorHarness h;
    h.clock.SetTime(23, start_minute, 0);
    Connect(h, false);
    lintel::InputOptions o = fakes::kLineInput;
    o.time_limit = 180;
    h.door.GetInput(o);
    EXPECT_EQ(h.door.input().InputText, "-1") << start_minute;
    const platform::LocalTime t = h.clock.Now();
    EXPECT_EQ((t.hour * 60 + t.minute) * 60 + t.second,
              ((23 * 60 + start_minute) * 60 + 181) % 86400)
        << start_minute;
  }
}

// What the status refresh keeps (the time left and minutes used that are checked, shown and
// written back) is the same whether or not anybody watches the refreshes: the same bytes to
// the caller, the same end at the same moment, the same drop file written back.
struct Outcome {
  int64_t end_ms;
  int16_t time_left, minutes_used;
  std::string sent, door_sys;
};

Outcome RunCall(const std::string& idle, const std::string& minutes, bool shows,
                bool local_display) {
  DoorHarness h("door.cfg /FD /IDLE=" + idle);
  h.Write("door.cfg", CrLf({"door.sys", "Test BBS", "Jane", "Sysop"}));
  h.Write("DOOR.SYS", CrLf(fakes::DoorSysLines({{19, minutes}}, fakes::UsualCaller())));
  h.presenter.shows = shows;
  h.door.StartDoor();
  if (!local_display) h.s().LocalDisplay = lintel::kFalse;
  h.Caller("a\r", 47'300);
  h.Caller("b\r", 101'700);
  Outcome o{};
  EXPECT_EQ(fakes::ExitCode([&] {
              for (;;) h.door.GetInput(fakes::kLineInput);
            }),
            0);
  o.end_ms = h.clock.ms();
  o.time_left = h.s().TimeLeft;
  o.minutes_used = h.s().MinutesUsed;
  o.sent = h.TakeSent();
  o.door_sys = h.Read("DOOR.SYS");
  return o;
}

std::string WithoutLine6(const std::string& door_sys) {
  std::vector<std::string> lines = fakes::SplitCrLf(door_sys);
  if (lines.size() >= 6) lines[5].clear();
  return CrLf(lines);
}

TEST(InputWait, TheTimeLeftIsTheSameWhetherOrNotTheStatusLineIsWatched) {
  struct Case {
    const char* end;
    const char* idle;     // minutes without a key
    const char* minutes;  // the caller's time left at entry
  } cases[] = {
      {"inactivity", "3", "45"},
      {"time limit", "60", "4"},
  };
  for (const Case& c : cases) {
    const Outcome watched = RunCall(c.idle, c.minutes, true, true);
    for (auto [shows, local_display] : {std::pair{false, true}, std::pair{true, false}}) {
      const Outcome quiet = RunCall(c.idle, c.minutes, shows, local_display);
      const std::string what = std::string(c.end) + (shows ? ", display off" : ", no screen");
      EXPECT_EQ(quiet.end_ms, watched.end_ms) << what;
      EXPECT_EQ(quiet.time_left, watched.time_left) << what;
      EXPECT_EQ(quiet.minutes_used, watched.minutes_used) << what;
      EXPECT_EQ(quiet.sent, watched.sent) << what;
      // Line 6 is the local display's own flag, which the second call turned off.
      EXPECT_EQ(WithoutLine6(quiet.door_sys), WithoutLine6(watched.door_sys)) << what;
      if (!shows) {
        EXPECT_EQ(quiet.door_sys, watched.door_sys) << what;
      }
    }
    if (std::string(c.end) == "time limit") {
      EXPECT_NE(watched.sent.find("Sorry, but your time has expired!"), std::string::npos);
      EXPECT_LT(watched.time_left, 2);
    } else {
      EXPECT_NE(watched.sent.find("Keyboard timeout"), std::string::npos);
    }
  }
}

}  // namespace
