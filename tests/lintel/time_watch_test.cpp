// The time, inactivity and carrier watch.
#include <gtest/gtest.h>

#include "support/door_harness.h"
#include "support/door_probe.h"

namespace {

using fakes::DoorHarness;

struct Watch : ::testing::Test {
  DoorHarness h;
  void SetUp() override {
    h.ConnectCaller(false, false);
    h.s().DropFileKind = lintel::DropFileKind::Gtuser;  // a format without write-back keeps these
                                                        // tests about the watch
  }
  int32_t Now() { return h.door.time().SecondsSinceMidnight(); }
  void Check(int32_t idle) {
    int32_t last = Now() - idle;
    h.door.CheckTimeLimits(last);
  }
};

TEST_F(Watch, InactivityLimitBelowSixtyBecomesFiveMinutes) {
  for (int16_t limit : {0, 30}) {
    DoorHarness d;
    d.ConnectCaller(false, false);
    d.s().DropFileKind = lintel::DropFileKind::Gtuser;
    d.settings().InactivityLimit = limit;
    int32_t last = d.door.time().SecondsSinceMidnight() - 300;
    d.door.CheckTimeLimits(last);  // exactly the limit: still here
    EXPECT_EQ(d.settings().InactivityLimit, 300);
    last = d.door.time().SecondsSinceMidnight() - 301;
    EXPECT_EQ(fakes::ExitCode([&] { d.door.CheckTimeLimits(last); }), 0);
    EXPECT_NE(d.TakeSent().find("Keyboard timeout after 5.0 minutes . . .\a"), std::string::npos);
  }
}

TEST_F(Watch, TimeoutMessageShowsHundredths) {
  h.settings().InactivityLimit = 90;
  EXPECT_EQ(fakes::ExitCode([&] { Check(91); }), 0);
  EXPECT_NE(h.TakeSent().find("Keyboard timeout after 1.50 minutes . . ."), std::string::npos);
}

TEST_F(Watch, TimeLeftOfTwoKeepsOneEnds) {
  h.s().TimeLeft = 2;
  Check(0);
  h.s().TimeLeft = 1;
  EXPECT_EQ(fakes::ExitCode([&] { Check(0); }), 0);
  EXPECT_NE(h.TakeSent().find("Sorry, but your time has expired!\a\r\n"), std::string::npos);
}

// Idle time runs on across midnight: a caller silent since 23:58:20 is timed out at 00:00:21
// with a limit of two minutes, as at any other hour, and not a second before.
TEST_F(Watch, IdleTimeCountsAcrossMidnight) {
  h.settings().InactivityLimit = 120;
  h.clock.SetTime(0, 0, 20);
  int32_t last = 86300;  // 23:58:20
  h.door.CheckTimeLimits(last);
  EXPECT_EQ(h.TakeSent().find("Keyboard timeout"), std::string::npos);
  h.clock.SetTime(0, 0, 21);
  EXPECT_EQ(fakes::ExitCode([&] { h.door.CheckTimeLimits(last); }), 0);
  EXPECT_NE(h.TakeSent().find("Keyboard timeout after 2.0 minutes . . ."), std::string::npos);
}

// A clock set back (summer time's end, a time server's step) is not a day of silence: the
// caller who typed a moment "later" stays, whatever the limit.
TEST_F(Watch, AClockSetBackIsNoMidnight) {
  h.settings().InactivityLimit = 120;
  for (int32_t back : {1, 3600}) {
    int32_t last = Now() + back;
    h.door.CheckTimeLimits(last);
    EXPECT_EQ(h.TakeSent().find("Keyboard timeout"), std::string::npos) << back;
  }
}

TEST_F(Watch, SerialLineIsReopenedInsideTheQuietWindows) {
  DoorHarness d;
  auto& s = d.s();
  s.LocalMode = false;
  s.FossilMode = false;
  s.ComPort = 1;
  lintel::DoorProbe(d.door).phase().DoorStarting();
  s.TimeLeft = 60;
  d.settings().InactivityLimit = 15000;
  s.BaudRate = "2400";
  lintel::DoorProbe(d.door).OpenLine(lintel::PortMode::Uart);
  for (auto [idle, reopened] : std::vector<std::pair<int, bool>>{
           {49, false}, {50, true}, {55, true}, {56, false}, {110, true}, {116, false}}) {
    const int before = d.transports.opens;
    int32_t last = d.door.time().SecondsSinceMidnight() - idle;
    d.door.CheckTimeLimits(last);
    EXPECT_EQ(d.transports.opens - before, reopened ? 1 : 0) << idle;
  }
  s.LocalMode = true;
  s.BaudRate = "LOCAL";
  int32_t last = d.door.time().SecondsSinceMidnight() - 52;
  const int before = d.transports.opens;
  d.door.CheckTimeLimits(last);
  EXPECT_EQ(d.transports.opens, before);  // never in local mode
}

TEST_F(Watch, HandedOverConnectionIsOnlyCheckedAgain) {
  const int64_t before = h.clock.ms();
  Check(52);
  EXPECT_EQ(h.transports.opens, 1);  // kept open: not closed and opened again
  EXPECT_TRUE(lintel::DoorProbe(h.door).port().IsOpen());
  EXPECT_EQ(h.clock.ms(), before);  // and no pause: nothing was closed, a key is answered at once
}

TEST_F(Watch, CarrierLossEndsTheDoorWithoutGoodbye) {
  h.s().BbsName = "Test BBS";
  h.transports.line().carrier_drop_at = 0;
  EXPECT_EQ(fakes::ExitCode([&] { h.door.GetInput(fakes::kLineInput); }), 0);
  EXPECT_EQ(h.Row(10).substr(19, 34), "Carrier lost ... Loading Test BBS ");
  EXPECT_EQ(h.TakeSent().find("Thank"), std::string::npos);
}

// Output is gathered until the door waits or pauses: the lost line ends the call there,
// before any wait.
TEST_F(Watch, CarrierLostDuringASendEndsAtOnce) {
  h.transports.line().carrier_drop_at = 0;
  EXPECT_EQ(fakes::ExitCode([&] {
              h.door.output().DisplayText("hello", {.fg = lintel::Colour::LightGrey});
              h.door.Delay(1);
            }),
            0);
  EXPECT_EQ(h.clock.ms(), 0);
}

// The output reports a lost line upward and goes on; the call ends at the next wait.
TEST_F(Watch, OutputNeverEndsTheCallItself) {
  h.transports.line().drop_after_sends = 0;
  bool output_returned = false;
  EXPECT_EQ(fakes::ExitCode([&] {
              h.door.output().DisplayText("hello", {});
              lintel::DoorProbe(h.door).port().Flush();  // the line goes with this write
              h.door.output().DisplayText("again", {});
              h.door.output().NewLines(1);
              h.door.output().ClearToEol({.row = 5, .column = 1}, lintel::Colour::Black);
              output_returned = true;
              h.door.Delay(1);
            }),
            0);
  EXPECT_TRUE(output_returned);
  EXPECT_EQ(h.TakeSent().find("again"), std::string::npos);  // nothing more went out
  EXPECT_EQ(h.clock.ms(), 0);                                // ended before the pause
}

}  // namespace
