// The door's side of the sysop's monitor over a fake server: opening, the status and screen it
// publishes, the wait's descriptors, the keys it gives; and the door using it.
#include "lintel/door/monitor_link.h"

#include <gtest/gtest.h>

#include "platform/fake/fakes.h"
#include "support/door_harness.h"
#include "support/fake_monitor.h"

namespace {

using fakes::FakeMonitor;

struct Link : ::testing::Test {
  fakes::FakeClock clock;  // 11:24:35
  lintel::Caller s;
  lintel::DoorSettings settings;
  lintel::TimeAccount time{clock, s, settings};
  lintel::StatusLine line{s, settings, time};
  platform::LocalScreen local, caller;
  lintel::MonitorLink link{s, time, line, local, caller};
  FakeMonitor server;
  int opened_node = 0;

  void Open() {
    ASSERT_EQ(link.Open(
                  [&](int node, std::string&) {
                    opened_node = node;
                    return &server;
                  },
                  7),
              std::nullopt);
  }
  const FakeMonitor::Publication& Published() {
    link.Publish();
    return server.published.back();
  }
};

TEST_F(Link, OpensThroughTheDoorsOpenerOrSaysWhyNot) {
  // Without an opener (or a server) there is no monitor: nothing to wait on, no keys.
  EXPECT_EQ(link.Open(nullptr, 7), std::nullopt);
  EXPECT_FALSE(link.IsOpen());
  EXPECT_EQ(link.Attached(), 0u);
  EXPECT_EQ(platform::KeyBytes(link.TakeKey()), "");
  link.Publish();
  link.Service();
  EXPECT_EQ(link.WaitFds(5, 6, 7), (std::vector<int>{5, 6, 7}));

  EXPECT_EQ(link.Open(
                [](int, std::string& why) -> platform::monitor::Endpoint* {
                  why = "monitor: Not a directory";
                  return nullptr;
                },
                7),
            "monitor: Not a directory");
  EXPECT_FALSE(link.IsOpen());

  server.fds = {10, 11};
  Open();
  EXPECT_EQ(opened_node, 7);
  EXPECT_TRUE(link.IsOpen());
  EXPECT_EQ(link.WaitFds(5, 6, 7), (std::vector<int>{5, 6, 7, 10, 11}));
  EXPECT_EQ(link.WaitFds(-1, 6, -1), (std::vector<int>{-1, 6, -1, 10, 11}));
}

TEST_F(Link, ServiceTellsAListerTheStatusAndTakesTheNewDescriptors) {
  server.fds = {10};
  Open();
  server.fds = {10, 12};                                              // a connection came
  EXPECT_EQ(link.WaitFds(5, 6, 7), (std::vector<int>{5, 6, 7, 10}));  // not yet taken
  link.Service();
  EXPECT_EQ(server.services, 1);
  EXPECT_EQ(server.published.size(), 1u);  // with nobody attached, the status first
  EXPECT_EQ(link.WaitFds(5, 6, 7), (std::vector<int>{5, 6, 7, 10, 12}));

  server.attached = 1;  // an attached monitor is published to by the waits themselves
  link.Service();
  EXPECT_EQ(server.services, 2);
  EXPECT_EQ(server.published.size(), 1u);

  server.fds = {10};
  link.TakeFds();  // after a monitor's shell, without a service
  EXPECT_EQ(link.WaitFds(5, 6, 7), (std::vector<int>{5, 6, 7, 10}));
}

// A send the line is slow to take services the server too (it looks for the sysop's F8):
// the next wait takes the descriptors as they are then.
TEST_F(Link, DescriptorsChangedByAServiceElsewhereAreTakenForTheNextWait) {
  server.fds = {10};
  Open();
  server.fds = {10, 12};
  server.Service();
  EXPECT_EQ(link.WaitFds(5, 6, 7), (std::vector<int>{5, 6, 7, 10, 12}));
  EXPECT_EQ(link.Changes(), 1u);
}

TEST_F(Link, StatusCarriesTheCallerTimeActivityAndIdleSeconds) {
  Open();
  s.UserName = "JOHN DOE";
  s.TimeLeft = 42;
  s.MinutesUsed = 17;
  link.SetActivity("main menu");
  struct Case {
    int hour, minute, second;
    int32_t last_key;
    uint32_t idle;
  } cases[] = {
      {11, 24, 35, 11 * 3600 + 24 * 60 + 35, 0},
      {11, 24, 35, 11 * 3600 + 23 * 60 + 53, 42},
      {0, 0, 10, 86390, 20},  // the last key was before midnight
  };
  for (const Case& c : cases) {
    clock.SetTime(c.hour, c.minute, c.second);
    time.LastKeyTime() = c.last_key;
    const platform::monitor::Status st = Published().status;
    EXPECT_EQ(st, (platform::monitor::Status{"JOHN DOE", 42, 17, "main menu", c.idle, false}))
        << c.last_key;
  }
  EXPECT_EQ(link.Activity(), "main menu");
}

TEST_F(Link, TheLocalScreenWhileItIsShownOrNobodyWatches) {
  Open();
  local.WriteConsole("the sysop's screen");
  EXPECT_EQ(Published().source, &local);
  s.LocalDisplay = 0;
  EXPECT_EQ(Published().source, &local);  // nobody attached: the view is not built
  server.attached = 1;
  s.LocalDisplay = lintel::kTrue;
  EXPECT_EQ(Published().source, &local);
}

TEST_F(Link, WithTheLocalDisplayOffTheCallersScreenAndTheStatusLine) {
  Open();
  server.attached = 1;
  s.LocalDisplay = 0;
  s.NodeNumber = 7;
  s.UserName = "JOHN DOE";
  s.BaudRate = "2400";
  s.TimeLeft = 42;
  caller.WriteConsole("\x1b[1;33mHello\x1b[0m\r\nthere");
  local.WriteConsole("not shown");

  // The status block as the sysop's screen would show it.
  platform::LocalScreen expected;
  line.DrawStatus(expected);
  const FakeMonitor::Publication* p = &Published();
  EXPECT_NE(p->source, &local);
  EXPECT_EQ(p->screen.RowText(1).substr(0, 5), "Hello");
  EXPECT_EQ(p->screen.At(1, 1).attr, 0x0E);
  EXPECT_EQ(p->screen.RowText(2).substr(0, 6), "there ");
  for (int row : {24, 25})
    for (int column = 1; column <= 80; ++column)
      ASSERT_EQ(p->screen.At(row, column), expected.At(row, column)) << row << "," << column;
  EXPECT_EQ(p->screen.CursorRow(), 2);
  EXPECT_EQ(p->screen.CursorColumn(), 6);
  EXPECT_TRUE(p->screen.CursorVisible());

  // The same view, kept up to date: the caller's changes, the help block while it is up.
  const platform::LocalScreen* view = p->source;
  caller.WriteConsole("\x1b[2J");
  caller.ShowCursor(false);
  line.SetHelpShown(true);
  line.DrawHelp(expected);
  p = &Published();
  EXPECT_EQ(p->source, view);
  EXPECT_EQ(p->screen.RowText(1), std::string(80, ' '));
  EXPECT_EQ(p->screen.RowText(25), expected.RowText(25));
  EXPECT_EQ(p->screen.RowText(25).substr(0, 13), "  F3=Print[N]");
  EXPECT_EQ(p->screen.CursorRow(), 1);
  EXPECT_FALSE(p->screen.CursorVisible());
}

TEST_F(Link, GivesTheMonitorsKeysInOrder) {
  Open();
  server.keys = {platform::Key::Char('a'), platform::Key::F5};
  EXPECT_EQ(platform::KeyBytes(link.TakeKey()), "a");
  EXPECT_EQ(platform::KeyBytes(link.TakeKey()), std::string("\0\x3f", 2));
  EXPECT_EQ(platform::KeyBytes(link.TakeKey()), "");
}

// The door over the link: opened at start-up, its keys taken as the sysop's.
struct WatchedDoor : ::testing::Test {
  fakes::DoorHarness h{"LOCAL"};
  FakeMonitor server;
  std::string why;  // what the opener says when it fails
  int opened_node = 0;
  void SetUp() override {
    h.platform.open_monitor = [this](int node, std::string& reason) {
      opened_node = node;
      reason = why;
      return why.empty() ? &server : nullptr;
    };
  }
};

TEST_F(WatchedDoor, AMonitorThatCannotBeOpenedIsToldInTheLog) {
  why = "monitor: Not a directory";
  h.door.StartDoor();
  EXPECT_EQ(opened_node, h.s().NodeNumber);
  EXPECT_EQ(h.Read("LINTEL.ERR"),
            "Lintel: SETUP ON 12-21-2026 AT 11:24:35  THE SYSOP'S MONITOR IS OFF: monitor: Not a "
            "directory\r\n");
}

TEST_F(WatchedDoor, TheMonitorsKeysAreTheSysopsAndItSeesTheCallersScreen) {
  h.door.StartDoor();
  EXPECT_EQ(opened_node, 1);
  EXPECT_FALSE(std::filesystem::exists(h.Path("LINTEL.ERR")));
  server.attached = 1;
  server.keys = {platform::Key::Char('a'), platform::Key::Enter};
  h.door.GetInput({.max_length = 5});
  EXPECT_EQ(h.door.input().InputText, "a");
  EXPECT_TRUE(h.door.LastInputWasLocal());

  h.door.SetActivity("main menu");
  h.s().LocalDisplay = 0;
  h.door.output().DisplayText("Seen at the monitor", {.row = 5, .column = 1});
  h.door.Delay(1);
  const FakeMonitor::Publication& p = server.published.back();
  EXPECT_EQ(p.status.activity, "main menu");
  EXPECT_EQ(p.screen.RowText(5).substr(0, 19), "Seen at the monitor");
  EXPECT_EQ(p.screen.RowText(24).substr(0, 16), "1 (LOCAL) SysOp ");
  EXPECT_EQ(h.Row(5).substr(0, 19), std::string(19, ' '));  // the local display is off
}

// Keys the monitor sent while the caller's line was slow to take the prompt were read during
// that send: the door takes them at once instead of sleeping until something else is due.
TEST_F(WatchedDoor, KeysReadDuringASlowSendAreTakenWithoutWaiting) {
  h.door.StartDoor();
  h.ConnectCaller();
  server.attached = 1;
  h.transports.line().while_sending = [this] {
    if (server.services > 0) return;
    server.keys = {platform::Key::Char('a'), platform::Key::Enter};
    server.Service();
  };
  const int64_t start = h.clock.ms();
  h.door.GetInput({.max_length = 5});
  EXPECT_EQ(h.door.input().InputText, "a");
  EXPECT_LT(h.clock.ms() - start, 100);
  h.transports.line().while_sending = nullptr;  // the door outlives this test's monitor
}

// What a monitor's socket did not take goes out with the next publish: the door does not
// sleep until the next whole thing that is due while a monitor is behind.
TEST_F(WatchedDoor, AMonitorThatIsBehindIsPublishedToAFewTimesASecond) {
  for (const bool behind : {false, true}) {
    SCOPED_TRACE(behind ? "behind" : "up to date");
    fakes::DoorHarness door{"LOCAL"};
    FakeMonitor monitor;
    door.platform.open_monitor = [&](int, std::string&) { return &monitor; };
    door.door.StartDoor();
    monitor.attached = 1;
    monitor.backlogged = behind;
    door.keyboard.Press(platform::Key::Enter, door.clock.ms() + 3000);
    const size_t before = monitor.published.size();
    door.door.GetInput({.max_length = 5});
    const size_t publishes = monitor.published.size() - before;
    if (behind) {
      EXPECT_GE(publishes, 12u);
    } else {
      EXPECT_LE(publishes, 3u);
    }
  }
}

}  // namespace
