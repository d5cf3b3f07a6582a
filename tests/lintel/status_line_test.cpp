// The sysop status line: time keeping, the status block's columns and the help block.
#include "lintel/display/status_line.h"

#include <gtest/gtest.h>

#include "lintel/door/time_account.h"
#include "support/door_harness.h"

namespace {

using fakes::DoorHarness;

TEST(TimeKeeping, MidnightAndClamping) {
  // Door started 23:50, now 00:10.
  auto t = lintel::ComputeTimeKeeping(10, 1430, 1425, 60, 0);
  EXPECT_EQ(t.minutes_used, 25);
  EXPECT_EQ(t.time_left, 40);  // 20 minutes in the door
  // Logon 23:55, now 00:05, door started after midnight.
  EXPECT_EQ(lintel::ComputeTimeKeeping(5, 2, 1435, 60, 0).minutes_used, 10);
  EXPECT_EQ(lintel::ComputeTimeKeeping(100 + 24, 100, 100, 30, 5).time_left, 1);
  EXPECT_EQ(lintel::ComputeTimeKeeping(100 + 26, 100, 100, 30, 5).time_left, 0);
}

TEST(TimeKeeping, WorkedOutIn32BitsAndHeldInTheFields) {
  struct Case {
    int now, door_start, logon, entry, adjust;
    int16_t used, left;
  } cases[] = {
      {10, 1430, 1425, 60, 0, 25, 40},               // across midnight
      {600, 600, 601, 60, 0, 1439, 60},              // a logon a minute ahead counts as yesterday's
      {1439, 1439, -32768, 60, 0, 32767, 60},        // a PCBoard logon minute of -32768
      {0, 0, 32767, 60, 0, -31327, 60},              // far ahead, still inside the field
      {600, 600, 600, 32767, -32768, 0, 32767},      // the sysop's gift on top of a full field
      {600, 600, 600, -32768, 32767, 0, 0},          // nothing left, however far below
      {600 + 30, 600, 600, 32767, -100, 30, 32767},  // in the door a while, still at the bound
  };
  for (const Case& c : cases) {
    auto t = lintel::ComputeTimeKeeping(c.now, c.door_start, c.logon, c.entry, c.adjust);
    EXPECT_EQ(t.minutes_used, c.used) << c.now << " " << c.logon;
    EXPECT_EQ(t.time_left, c.left) << c.entry << " " << c.adjust;
  }
}

TEST(NumericPicture, PicturesAndOverflow) {
  EXPECT_EQ(lintel::NumericPicture(12345, "##,###"), "12,345");
  EXPECT_EQ(lintel::NumericPicture(1234, "#,###"), "1,234");
  EXPECT_EQ(lintel::NumericPicture(7, "###"), "  7");
  EXPECT_EQ(lintel::NumericPicture(12345, "###"), "%12345");
}

struct StatusCase : ::testing::Test {
  DoorHarness h;
  void SetUp() override {
    h.ConnectCaller();
    auto& s = h.s();
    s.DoorName = "Tarnwick's Curalex ";
    s.DoorVersion = "1.0.0";
    s.BaudRate = "2400";
    s.UserName = "JOHN DOE";
    s.LogonTime = "11:00";
    s.LastCallDate = "12-20-26";
    s.SecurityLevel = 20;
    s.TimesOn = 5;
  }
  std::string Field(int row, int column, int length) {
    return h.Row(row).substr(column - 1, length);
  }
};

TEST_F(StatusCase, RowsOfTheStatusBlock) {
  h.s().NodeNumber = 3;
  h.s().ErrorCorrected = lintel::kTrue;
  h.s().TimeLeftAtEntry = 60;
  h.s().LogonMinute = 660;
  h.door.UpdateStatusLine();
  EXPECT_EQ(Field(24, 1, 2), "3 ");
  EXPECT_EQ(h.screen.At(24, 1).attr, 0x4E);  // yellow on red
  EXPECT_EQ(Field(24, 3, 16), "(2400E) JOHN DOE");
  EXPECT_EQ(h.screen.At(24, 3).attr, 0x70);
  EXPECT_EQ(Field(24, 27, 24), "Tarnwick's Curalex 1.0.0");
  EXPECT_EQ(Field(24, 71, 3), " 24");  // minutes since the 11:00 logon
  EXPECT_EQ(Field(24, 75, 5), "11:00");
  EXPECT_EQ(Field(25, 1, 1), "G");
  EXPECT_EQ(Field(25, 3, 12), "(12-20-26)  ");
  EXPECT_EQ(Field(25, 15, 10), "Sec(0)=20 ");
  EXPECT_EQ(Field(25, 27, 21), "Times On= 5   Up:Dn=0");
  EXPECT_EQ(Field(25, 60, 9), "HOME=Help");
  EXPECT_EQ(Field(25, 71, 3), " 60");
  EXPECT_EQ(Field(25, 75, 5), "11:24");
  EXPECT_EQ(h.screen.WindowBottom(), 23);
}

TEST_F(StatusCase, NodeTimesOnNameAndMinutesFields) {
  h.s().NodeNumber = 12;
  h.s().TimesOn = 12345;
  h.s().UserName = std::string(30, 'N');
  h.s().TimeLeftAtEntry = 1000;
  h.s().LogonMinute = h.door.time().MinuteOfDay() - 999;
  h.door.UpdateStatusLine();
  EXPECT_EQ(Field(24, 1, 3), "12(");
  EXPECT_EQ(Field(25, 27, 15), "Times On=12,345");
  EXPECT_EQ(Field(24, 40, 26), "  Tarnwick's Curalex 1.0.0");  // two columns after the name
  EXPECT_EQ(Field(24, 70, 4), " 999");
  EXPECT_EQ(Field(25, 70, 4), "1000");
}

TEST_F(StatusCase, HelpBlockByKindAndToggleMarks) {
  h.s().DropFileKind = lintel::DropFileKind::PcboardSys;
  h.s().PrinterOn = lintel::kTrue;
  h.door.ToggleHelpLine();
  EXPECT_EQ(h.s().HelpShown, 1);
  EXPECT_EQ(Field(24, 3, 30), "ALT-N = NEXT   ALT-X = DOS    ");
  EXPECT_EQ(h.screen.At(24, 33).ch, 24);
  EXPECT_EQ(Field(24, 71, 9), " = Level-");
  EXPECT_EQ(Field(25, 1, 14), "  F3=Print[Y] ");
  EXPECT_EQ(Field(25, 24, 1), "N");
  h.door.ToggleHelpLine();
  EXPECT_EQ(h.s().HelpShown, 0);
  EXPECT_EQ(Field(25, 60, 9), "HOME=Help");
  h.s().DropFileKind = lintel::DropFileKind::DoorSys;
  h.door.ToggleHelpLine();
  EXPECT_EQ(Field(24, 3, 17), " \x18 = Add Time    ");
}

TEST_F(StatusCase, NothingDrawnWhileTheLocalDisplayIsOff) {
  h.s().LocalDisplay = 0;
  h.door.UpdateStatusLine();
  EXPECT_EQ(h.Row(24), std::string(80, ' '));
  EXPECT_EQ(h.s().TimeLeft, 60);
  h.door.ToggleHelpLine();
  EXPECT_EQ(h.s().HelpShown, 1);
}

}  // namespace
