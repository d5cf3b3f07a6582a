// The sysop status line: time keeping, the status block's columns and the help block.
#include "lintel/display/status_line.h"

#include <gtest/gtest.h>

#include "lintel/call/time_account.h"
#include "platform/fake/fakes.h"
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

// The caller both status-line fixtures show.
void ACaller(lintel::Caller& s, lintel::DoorSettings& settings) {
  settings.DoorName = "Tarnwick's Curalex ";
  settings.DoorVersion = "1.0.0";
  s.BaudRate = "2400";
  s.UserName = "JOHN DOE";
  s.LogonTime = "11:00";
  s.LastCallDate = "12-20-26";
  s.SecurityLevel = 20;
  s.TimesOn = 5;
}

struct StatusCase : ::testing::Test {
  DoorHarness h;
  void SetUp() override {
    h.ConnectCaller();
    ACaller(h.s(), h.settings());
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
  h.door.output().UpdateStatusLine();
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
  h.door.output().UpdateStatusLine();
  EXPECT_EQ(Field(24, 1, 3), "12(");
  EXPECT_EQ(Field(25, 27, 15), "Times On=12,345");
  EXPECT_EQ(Field(24, 40, 26), "  Tarnwick's Curalex 1.0.0");  // two columns after the name
  EXPECT_EQ(Field(24, 70, 4), " 999");
  EXPECT_EQ(Field(25, 70, 4), "1000");
}

TEST_F(StatusCase, HelpBlockByKindAndToggleMarks) {
  h.s().DropFileKind = lintel::DropFileKind::PcboardSys;
  h.s().PrinterOn = lintel::kTrue;
  h.door.output().ToggleHelpLine();
  EXPECT_EQ(h.door.output().HelpShown(), 1);
  EXPECT_EQ(Field(24, 3, 30), "ALT-N = NEXT   ALT-X = DOS    ");
  EXPECT_EQ(h.screen.At(24, 33).ch, 24);
  EXPECT_EQ(Field(24, 71, 9), " = Level-");
  EXPECT_EQ(Field(25, 1, 14), "  F3=Print[Y] ");
  EXPECT_EQ(Field(25, 24, 1), "N");
  h.door.output().ToggleHelpLine();
  EXPECT_EQ(h.door.output().HelpShown(), 0);
  EXPECT_EQ(Field(25, 60, 9), "HOME=Help");
  h.s().DropFileKind = lintel::DropFileKind::DoorSys;
  h.door.output().ToggleHelpLine();
  EXPECT_EQ(Field(24, 3, 17), " \x18 = Add Time    ");
}

TEST_F(StatusCase, NothingDrawnWhileTheLocalDisplayIsOff) {
  h.s().LocalDisplay = 0;
  h.door.output().UpdateStatusLine();
  EXPECT_EQ(h.Row(24), std::string(80, ' '));
  EXPECT_EQ(h.s().TimeLeft, 60);
  h.door.output().ToggleHelpLine();
  EXPECT_EQ(h.door.output().HelpShown(), 1);
}

// StatusLine alone: the blocks drawn from a caller's record on a screen of their own.
struct Blocks : ::testing::Test {
  fakes::FakeClock clock;  // 11:24:35
  lintel::Caller s;
  lintel::DoorSettings settings;
  lintel::TimeAccount time{clock, s, settings};
  lintel::StatusLine line{s, settings, time};
  platform::LocalScreen sc;
  void SetUp() override {
    ACaller(s, settings);
    s.NodeNumber = 3;
    s.ErrorCorrected = lintel::kTrue;
    s.AnsiEnabled = true;
    s.Uploads = 3;
    s.Downloads = 4;
    // Drawn as they stand: the line computes no time (these do not match the clock).
    s.MinutesUsed = 24;
    s.TimeLeft = 60;
  }
  // One letter a cell: n the node's yellow on red, b blinking black on grey, . the ground.
  std::string Attributes(int row) const {
    std::string out;
    for (int column = 1; column <= 80; ++column) {
      const uint8_t attr = sc.At(row, column).attr;
      out += attr == 0x4E ? 'n' : attr == 0xF0 ? 'b' : attr == 0x70 ? '.' : '?';
    }
    return out;
  }
};

TEST_F(Blocks, StatusBlockRowsCellForCell) {
  s.DropFileKind = lintel::DropFileKind::PcboardSys;
  s.SysopFlag = "X";
  line.DrawStatus(sc);
  EXPECT_EQ(sc.RowText(24),
            "3 (2400E) JOHN DOE        Tarnwick's Curalex 1.0.0                     24X11:00 ");
  EXPECT_EQ(sc.RowText(25),
            "G (12-20-26)  Sec(0)=20   Times On= 5   Up:Dn=3:4          HOME=Help   60 11:24 ");
  EXPECT_EQ(Attributes(24), "nn" + std::string(71, '.') + "b" + std::string(6, '.'));
  EXPECT_EQ(Attributes(25), std::string(80, '.'));
  // Rows 1 to 23 are not the line's.
  EXPECT_EQ(sc.RowText(1), std::string(80, ' '));
  EXPECT_EQ(sc.At(1, 1).attr, 0x07);
  // The screen is left for its owner to put back: the window widened, the cursor hidden.
  EXPECT_EQ(sc.WindowBottom(), 25);
  EXPECT_FALSE(sc.CursorVisible());

  // Another kind has no sysop flag; a local call no "E".
  s.DropFileKind = lintel::DropFileKind::DoorSys;
  s.LocalMode = 1;
  s.AnsiEnabled = false;
  line.DrawStatus(sc);
  EXPECT_EQ(sc.RowText(24).substr(0, 18), "3 (2400) JOHN DOE ");
  EXPECT_EQ(sc.RowText(24).substr(70, 10), " 24 11:00 ");
  EXPECT_EQ(Attributes(24), "nn" + std::string(78, '.'));
  EXPECT_EQ(sc.RowText(25).substr(0, 2), "A ");
}

TEST_F(Blocks, MinutesEndInColumn73HoweverWide) {
  struct Case {
    int16_t used, left;
    const char* row24;  // columns 69 to 74
    const char* row25;
  } cases[] = {
      {999, 1000, "  999 ", " 1000 "},
      {1000, 999, " 1000 ", "  999 "},
      {9999, 0, " 9999 ", "    0 "},
      {0, 20000, "    0 ", ">9999 "},  // "unlimited" time, as BBSes write it
      {32767, 10000, ">9999 ", ">9999 "},
  };
  for (const Case& c : cases) {
    s.MinutesUsed = c.used;
    s.TimeLeft = c.left;
    line.DrawStatus(sc);
    EXPECT_EQ(sc.RowText(24).substr(68, 6), c.row24) << c.used;
    EXPECT_EQ(sc.RowText(25).substr(68, 6), c.row25) << c.left;
    EXPECT_EQ(sc.RowText(24).substr(74, 5), "11:00");
    EXPECT_EQ(sc.RowText(25).substr(74, 5), "11:24");
  }
}

TEST_F(Blocks, HelpBlockTextsAndMarks) {
  s.DropFileKind = lintel::DropFileKind::PcboardSys;
  line.DrawHelp(sc);
  EXPECT_EQ(sc.RowText(24),
            "3 ALT-N = NEXT   ALT-X = DOS    \x18 = Time+   \x19 = Time-   \x1a = Level+   "
            "\x1b = Level- ");
  EXPECT_EQ(Attributes(24), "nn" + std::string(78, '.'));
  s.DropFileKind = lintel::DropFileKind::DoorSys;
  s.NodeNumber = 12;
  line.DrawHelp(sc);
  EXPECT_EQ(sc.RowText(24),
            "12 \x18 = Add Time     \x19 = Subtract Time     \x1a = Add Level     \x1b = "
            "Subtract Level  ");

  struct Case {
    int16_t printer, page, alarm;
    const char* row25;
  } cases[] = {
      {0, 0, 0, "  F3=Print[N]  F4=Page[N]  F5=Shell  F7=Alarm[N]  F8=Dump  F9=Display  F10=Chat "},
      {lintel::kTrue, 0, 0,
       "  F3=Print[Y]  F4=Page[N]  F5=Shell  F7=Alarm[N]  F8=Dump  F9=Display  F10=Chat "},
      {0, lintel::kTrue, 0,
       "  F3=Print[N]  F4=Page[Y]  F5=Shell  F7=Alarm[N]  F8=Dump  F9=Display  F10=Chat "},
      {0, 0, lintel::kTrue,
       "  F3=Print[N]  F4=Page[N]  F5=Shell  F7=Alarm[Y]  F8=Dump  F9=Display  F10=Chat "},
      {1, 1, 1,  // only -1 is true
       "  F3=Print[N]  F4=Page[N]  F5=Shell  F7=Alarm[N]  F8=Dump  F9=Display  F10=Chat "},
  };
  for (const Case& c : cases) {
    s.PrinterOn = c.printer;
    s.PageBell = c.page;
    s.CallerAlarm = c.alarm;
    line.DrawHelp(sc);
    EXPECT_EQ(sc.RowText(25), c.row25);
    EXPECT_EQ(Attributes(25), std::string(80, '.'));
  }
}

}  // namespace
