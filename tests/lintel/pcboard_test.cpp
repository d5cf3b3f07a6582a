// PCBOARD.SYS, PCBOARD.DAT, the BBS user file and USERS.SYS.
#include "lintel/dropfile/pcboard.h"

#include <gtest/gtest.h>

#include <tuple>

#include "lintel/dropfile/binary_fields.h"
#include "lintel/dropfile/registry.h"
#include "support/door_harness.h"
#include "support/drop_files.h"
#include "support/pcboard_fixtures.h"

namespace {

using fakes::CrLf;
using fakes::DoorHarness;
using fakes::PcboardDat;
using fakes::PcboardSys;
using fakes::Put;
using fakes::UserRecord;
using fakes::UsersSys;

// A door set up for a whole PCBoard read: the 128-byte record, the text file beside it and a user
// file of three 400-byte records. PcboardSys names user record 2. The three records are built from
// different bytes, so a read or write at the wrong offset shows up as a changed neighbour.
struct Pcboard : ::testing::Test {
  DoorHarness h;
  std::string users_file;
  void SetUp() override {
    h.Write("PCBOARD.SYS", PcboardSys());
    h.Write("PCBOARD.DAT", CrLf(PcboardDat()));
    users_file = UserRecord('\x11') + UserRecord('\x22') + UserRecord('\x33');
    h.Write("USERS", users_file);
    // Tests that start from USERS.SYS overwrite this path. PCBOARD.SYS stays in place for them,
    // because that read needs it too.
    h.s().DropFilePath = "PCBOARD.SYS";
  }
};

// One read fills the caller from all three files. The city and security level, for example, come
// from user record 2, which is found through the record number in PCBOARD.SYS.
TEST_F(Pcboard, ReadsTheRecordAndTheUserFile) {
  fakes::ReadDropFile(h);
  auto& s = h.s();
  EXPECT_EQ(s.DropFileKind, lintel::DropFileKind::PcboardSys);
  EXPECT_EQ(s.LocalDisplay, 0);
  EXPECT_EQ(s.PrinterOn, lintel::kTrue);
  EXPECT_EQ(s.ErrorCorrected, lintel::kTrue);
  EXPECT_EQ(s.GraphicsField, "Y");
  EXPECT_TRUE(s.ColourEnabled);
  EXPECT_EQ(s.DteRate, "19200");
  EXPECT_EQ(s.BaudRate, "2400");
  EXPECT_EQ(s.UserRecordNumber, 2);
  EXPECT_EQ(s.FirstName, "JOHN");
  EXPECT_EQ(s.Password, "SECRET");
  EXPECT_EQ(s.LogonMinute, 600);
  EXPECT_EQ(s.DownloadBytesAllowed, 102400);
  EXPECT_EQ(s.UserName, "JOHN DOE");
  EXPECT_EQ(s.TimeLeftAtEntry, 45);
  EXPECT_EQ(s.NodeNumber, 3);
  EXPECT_EQ(s.ComPort, 2);
  EXPECT_EQ(s.City, "SPRINGFIELD");
  EXPECT_EQ(s.LastCallDate, "12-24-93");
  EXPECT_EQ(s.SecurityLevel, 20);
  EXPECT_EQ(s.TimesOn, 12);
  EXPECT_EQ(s.SysopFlag, " ");
}

// Values the reader does not know are taken as off and come back in the plain form, not as they
// were found: "xx" in the display flag reads as 0 and is written as " 0", and graphics "7" reads
// and is written as "N". The "-1" given to PcboardDat turns the sysop flag from a space into "X",
// which then lands at offset 8.
TEST_F(Pcboard, FlagsGraphicsAndTheSysopFlagOfLine78) {
  std::string rec = PcboardSys();
  Put(rec, 0, "xx");
  Put(rec, 11, "7");
  h.Write("PCBOARD.SYS", rec);
  h.Write("PCBOARD.DAT", CrLf(PcboardDat("-1")));
  fakes::ReadDropFile(h);
  EXPECT_EQ(h.s().LocalDisplay, 0);
  EXPECT_EQ(h.s().GraphicsField, "N");
  EXPECT_EQ(h.s().ColourEnabled, 0);
  EXPECT_EQ(h.s().SysopFlag, "X");
  fakes::WriteBack(h);
  const std::string out = h.Read("PCBOARD.SYS");
  EXPECT_EQ(out.substr(0, 2), " 0");
  EXPECT_EQ(out.substr(8, 1), "X");
  EXPECT_EQ(out.substr(11, 1), "N");
}

TEST_F(Pcboard, RoundTripChangesOnlyTheWrittenFields) {
  fakes::ReadDropFile(h);
  h.s().TimeLeft = 40;
  h.s().MinutesUsed = 35;
  h.s().LocalDisplay = lintel::kTrue;
  h.s().SecurityLevel = 21;
  fakes::WriteBack(h);
  // The expected file starts as the fixture's own bytes with three fields patched: the display
  // flag at 0, the minutes used at 54 and the time left at 109. Comparing the whole record catches
  // a stray write anywhere else.
  std::string expected = PcboardSys();
  Put(expected, 0, "-1");
  lintel::SetInt16(expected, 54, 35);
  lintel::SetInt16(expected, 109, 40);
  EXPECT_EQ(h.Read("PCBOARD.SYS"), expected);
  std::string users = users_file;
  // Record 2 starts at byte 400 and its level is the single byte at offset 107 within it.
  users[400 + 107] = 21;
  EXPECT_EQ(h.Read("USERS"), users);  // records 1 and 3 untouched, record 2 as read but the level
}

// Starting from USERS.SYS writes both files back, so one run covers both tails: PCBOARD.SYS's
// begins after 128 bytes, USERS.SYS's after the 285 bytes of a version 1500 file.
TEST_F(Pcboard, BytesAfterTheRecordAreWrittenBackUnchanged) {
  h.Write("PCBOARD.SYS", PcboardSys() + "TAIL OF A NEWER BBS");
  std::string users = UsersSys(1500) + "USERS.SYS TAIL";
  h.Write("USERS.SYS", users);
  h.s().DropFilePath = "USERS.SYS";
  fakes::ReadDropFile(h);
  fakes::WriteBack(h);
  EXPECT_EQ(h.Read("PCBOARD.SYS").substr(128), "TAIL OF A NEWER BBS");
  EXPECT_EQ(h.Read("USERS.SYS").substr(285), "USERS.SYS TAIL");
}

// The user record gives the level and the page length one byte each. Plain truncation would turn
// 300 into 44 and -5 into 251; the writer stores 255 and 0 instead.
TEST_F(Pcboard, LevelsAndPageLengthsBeyondAByteAreHeldAtItsBounds) {
  fakes::ReadDropFile(h);
  for (auto [level, stored] :
       std::vector<std::pair<int32_t, uint8_t>>{{300, 255}, {-5, 0}, {255, 255}}) {
    h.s().SecurityLevel = level;
    h.s().PageLength = static_cast<int16_t>(level);
    fakes::WriteBack(h);
    const std::string users = h.Read("USERS");
    EXPECT_EQ(static_cast<uint8_t>(users[400 + 107]), stored);
    EXPECT_EQ(static_cast<uint8_t>(users[400 + 110]), stored);
  }
}

TEST_F(Pcboard, DatesAndPcbdat) {
  EXPECT_EQ(lintel::YymmddToMmDdYy("931224"), "12-24-93");
  EXPECT_EQ(lintel::MmDdYyToYymmdd("12-24-93"), "931224");
  h.env.vars["PCBDAT"] = "OTHER.DAT";
  h.Write("OTHER.DAT", CrLf(PcboardDat("-1")));
  // With the default PCBOARD.DAT emptied, the "X" below can only have come from the file that
  // PCBDAT names.
  h.Write("PCBOARD.DAT", "");
  fakes::ReadDropFile(h);
  EXPECT_EQ(h.s().PcbDatPath, "OTHER.DAT");
  EXPECT_EQ(h.s().SysopFlag, "X");
}

TEST_F(Pcboard, FailuresAndEarlyEnds) {
  std::string rec = PcboardSys();
  // User records count from 1, so a record number of 0 has no offset. The failure reaches the
  // trap, which logs error 63 and ends the set-up.
  lintel::SetInt16(rec, 23, 0);
  h.Write("PCBOARD.SYS", rec);
  EXPECT_EQ(fakes::ExitCode(
                [&] { h.door.Trap(lintel::Module::Getsys, [&] { fakes::ReadDropFile(h); }); }),
            lintel::exit_code::kSetupFailed);
  EXPECT_NE(h.Read("LINTEL.ERR").find("ERROR #  63 "), std::string::npos);

  // A blank rate is not a failure: the exit code is 0, nothing is logged and the file keeps its
  // bytes. It needs a harness of its own because the first one already holds a LINTEL.ERR.
  DoorHarness empty_rate;
  std::string no_rate = PcboardSys();
  Put(no_rate, 18, "     ");
  empty_rate.Write("PCBOARD.SYS", no_rate);
  empty_rate.s().DropFilePath = "PCBOARD.SYS";
  EXPECT_EQ(fakes::ExitCode([&] { fakes::ReadDropFile(empty_rate); }), 0);
  EXPECT_FALSE(std::filesystem::exists(empty_rate.Path("LINTEL.ERR")));
  EXPECT_EQ(empty_rate.Read("PCBOARD.SYS"), no_rate);
}

// Counts go up by one a day: 15 March 1994 is 31 + 28 + 14 = 73 days after 1 January, and 34334 +
// 73 = 34407.
TEST(PcbDateNumber, DayCounts) {
  EXPECT_EQ(lintel::PcbDateNumber(1994, 1, 1), 34334);
  EXPECT_EQ(lintel::PcbDateNumber(1994, 3, 15), 34407);
  EXPECT_EQ(lintel::PcbDateNumber(1996, 2, 29), 35124);
  std::string field(2, '\0');
  lintel::SetInt16(field, 0, lintel::PcbDateNumber(1994, 1, 1));
  // 34334 is 0x861E, stored low byte first. It is above 32767, so reading it back as a signed
  // 16-bit value would give a negative number; GetWord is used for that.
  EXPECT_EQ(field, "\x1e\x86");
}

struct UsersSysCase : Pcboard {
  // Rewrites USERS.SYS before each read, so a test can call this in a loop without seeing what an
  // earlier pass wrote there.
  void Load(int16_t version) {
    h.Write("USERS.SYS", UsersSys(version));
    h.s().DropFilePath = "USERS.SYS";
    fakes::ReadDropFile(h);
  }
};

// From version 1500 the file is 27 bytes longer, 285 instead of 258: the alias flag at offset 258
// and a 26-byte alias from 259.
TEST_F(UsersSysCase, TwoSizesByVersion) {
  for (int16_t version : {1499, 1500}) {
    Load(version);
    EXPECT_EQ(h.s().DropFileKind, lintel::DropFileKind::UsersSys);
    EXPECT_EQ(h.s().UserName, "JANE ROE");  // zero padding trimmed away
    EXPECT_EQ(h.s().Password, "PW");
    EXPECT_EQ(h.s().ExpertMode, "Y");
    EXPECT_EQ(h.s().SecurityLevel, 40);
    EXPECT_EQ(h.s().Alias, "");
    EXPECT_EQ(h.s().City, "SHELBYVILLE");
    EXPECT_EQ(h.s().LastCallDate, "12-24-93");  // from the user file
    EXPECT_EQ(h.s().Password, "PW");
    h.s().SysopTimeAdjust = -5;
    h.s().TimeLeft = 40;
    fakes::WriteBack(h);
    const std::string out = h.Read("USERS.SYS");
    ASSERT_EQ(out.size(), version < 1500 ? 258u : 285u);
    EXPECT_EQ(out[39], 1);
    // The time of writing, from the harness's clock, with a space filling the six-byte field.
    EXPECT_EQ(out.substr(134, 6), "11:24 ");
    EXPECT_EQ(lintel::GetInt16(out, 220), 15);
    EXPECT_EQ(lintel::GetWord(out, 222), 34334);
    EXPECT_EQ(out.substr(40, 26), UsersSys(version).substr(40, 26));  // the name is not written
    if (version >= 1500) {
      // An empty alias is written as spaces over the whole field.
      EXPECT_EQ(out.substr(259), std::string(26, ' '));
    }
    const std::string users = h.Read("USERS");
    EXPECT_EQ(users.substr(400 + 25, 11), "SHELBYVILLE");    // USERS.SYS values reach the user file
    EXPECT_EQ(h.Read("PCBOARD.SYS").substr(80, 4), "ENG ");  // no language for kind 2
  }
}

// The field holds ElapsedToday plus SysopTimeAdjust in a signed 16-bit number. 32000 + 5000 =
// 37000 would wrap to a negative count, so the sum stops at 32767, and at -32768 on the other
// side; 100 - 5 = 95 goes through as it is.
TEST_F(UsersSysCase, MinutesTodayStopAtTheFieldsBounds) {
  for (auto [elapsed, adjust, stored] : std::vector<std::tuple<int16_t, int16_t, int16_t>>{
           {32000, 5000, 32767}, {-32000, -5000, -32768}, {100, -5, 95}}) {
    Load(1500);
    h.s().ElapsedToday = elapsed;
    h.s().SysopTimeAdjust = adjust;
    fakes::WriteBack(h);
    EXPECT_EQ(lintel::GetInt16(h.Read("USERS.SYS"), 220), stored) << elapsed << " " << adjust;
  }
}

TEST_F(UsersSysCase, AliasTakenUnlessTheFlagIsZero) {
  std::string u = UsersSys(1500);
  // The fixture's own flag leaves the alias empty, as TwoSizesByVersion checks; with "1" here the
  // stored alias is taken.
  Put(u, 258, "1");
  h.Write("USERS.SYS", u);
  h.s().DropFilePath = "USERS.SYS";
  fakes::ReadDropFile(h);
  EXPECT_EQ(h.s().Alias, "OLDALIAS");
}

TEST_F(UsersSysCase, ShortPcboardSysEndsTheSetUpWithItsMessageLogged) {
  // 28 bytes short of the record. Although the drop file is USERS.SYS, the set-up cannot go on
  // without a whole PCBOARD.SYS.
  h.Write("PCBOARD.SYS", std::string(100, ' '));
  h.Write("USERS.SYS", UsersSys(1499));
  h.s().DropFilePath = "USERS.SYS";
  EXPECT_EQ(fakes::ExitCode([&] { fakes::ReadDropFile(h); }), lintel::exit_code::kSetupFailed);
  EXPECT_NE(h.Row(1).find("Error reading PCBOARD.SYS"), std::string::npos);
  EXPECT_EQ(h.screen.Bells(), 1);
  // The sysop gets about four seconds to read the message before the door ends, counted on the
  // harness's clock.
  EXPECT_NEAR(h.clock.ms(), 3955, 60);
  EXPECT_EQ(h.Read("LINTEL.ERR"),
            "Lintel: SETUP ON 12-21-2026 AT 11:24:35  Error reading PCBOARD.SYS\r\n  " +
                h.Path("PCBOARD.SYS").string() + ": holds 100 bytes; its record has 128\r\n");
}

}  // namespace

namespace {

// The binary codecs alone: bytes in, fields out, bytes back, without a file.
TEST(PcboardCodecs, EachFileRoundTripsOnItsOwn) {
  // The same caller and the same kept memory pass through each codec in turn. Each Format call
  // relies on the Parse before it: kept holds what the caller has no field for, such as the "TAIL"
  // bytes.
  lintel::Caller s;
  lintel::DropFileMemory kept;
  const std::string pcboard = PcboardSys() + "TAIL";
  lintel::ParsePcboardSys(pcboard, lintel::PcboardKind::PcboardSys, s, kept);
  EXPECT_EQ(s.UserName, "JOHN DOE");
  EXPECT_EQ(s.UserRecordNumber, 2);
  // The time left is one of the fields written, so it has to equal the value read for the record
  // to come back identical.
  s.TimeLeft = s.TimeLeftAtEntry;
  EXPECT_EQ(lintel::FormatPcboardSys(s, kept, true), pcboard);  // nothing changed, nothing moves

  const std::string user = UserRecord('\x22');
  lintel::ParseUserRecord(user, lintel::PcboardKind::PcboardSys, s, kept);
  EXPECT_EQ(s.City, "SPRINGFIELD");
  EXPECT_EQ(s.SecurityLevel, 20);
  EXPECT_EQ(lintel::FormatUserRecord(s, kept), user);
  // Record n starts at (n - 1) * 400. Record 0 is refused, and so is a record even one byte short
  // of 400.
  EXPECT_EQ(lintel::UserRecordOffset(2), 400);
  EXPECT_THROW(lintel::UserRecordOffset(0), lintel::RuntimeFailure);
  EXPECT_THROW(
      lintel::ParseUserRecord(user.substr(0, 399), lintel::PcboardKind::PcboardSys, s, kept),
      lintel::RuntimeFailure);

  lintel::ParsePcboardDat(CrLf(PcboardDat("-1")), s);
  EXPECT_EQ(s.UsersFilePath, "USERS");
  EXPECT_EQ(s.SysopFlag, "X");
  // Without an override PCBOARD.DAT is looked for in the drop file's folder. A given name such as
  // X.DAT is used as it stands, not joined to /BBS.
  EXPECT_EQ(
      lintel::PcboardDatPath("/BBS/PCBOARD.SYS", lintel::PcboardKind::PcboardSys, std::nullopt),
      "/BBS/PCBOARD.DAT");
  EXPECT_EQ(lintel::PcboardDatPath("/BBS/USERS.SYS", lintel::PcboardKind::UsersSys, ""),
            "/BBS/PCBOARD.DAT");
  EXPECT_EQ(lintel::PcboardDatPath("/BBS/USERS.SYS", lintel::PcboardKind::UsersSys, "X.DAT"),
            "X.DAT");

  const std::string users = UsersSys(1500);
  lintel::ParseUsersSys(users, s, kept);
  EXPECT_EQ(s.UserName, "JANE ROE");
  lintel::CodecSettings at_noon;
  // The codec takes the time from its settings and needs no clock, so the stamp at offset 134 can
  // be fixed here.
  at_noon.now = {2026, 12, 21, 12, 5, 0};
  const std::string out = lintel::FormatUsersSys(s, kept, at_noon);
  ASSERT_EQ(out.size(), users.size());
  EXPECT_EQ(out.substr(134, 6), "12:05 ");
  EXPECT_EQ(out.substr(0, 39), users.substr(0, 39));
}

}  // namespace
