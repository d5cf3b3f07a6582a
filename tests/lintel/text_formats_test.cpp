// DORINFOx.DEF, CALLINFO.BBS, SFDOORS.DAT, USERINFO.DAT, GTUSER.BBS and TRIBBS.SYS.
#include <gtest/gtest.h>

#include "lintel/dropfile/formats.h"
#include "lintel/dropfile/registry.h"
#include "support/door_harness.h"
#include "support/door_probe.h"
#include "support/door_sys_fixture.h"
#include "support/drop_files.h"

namespace {

using fakes::CrLf;
using fakes::DoorHarness;

std::vector<std::string> Lines(const std::string& text) { return fakes::SplitCrLf(text); }

struct Format : ::testing::Test {
  DoorHarness h;
  void Load(const std::string& name, const std::vector<std::string>& lines, lintel::ParseFn parse) {
    fakes::Parse(h, name, CrLf(lines), parse);
  }
  std::vector<std::string> Written(const std::string&, lintel::FormatFn format) {
    return Lines(fakes::Format(h, format));
  }
};

std::vector<std::string> Dorinfo(const std::string& port = "COM2",
                                 const std::string& rate = "2400 BAUD,N,8,1") {
  return {"TEST BBS", "JANE",        "SYSOP", port, rate, "0", "JOHN",
          "DOE",      "SPRINGFIELD", "1",     "30", "45", "-1"};
}

TEST_F(Format, DorinfoNodeFromTheNameAndPortLine) {
  Load("DORINFO4.DEF", Dorinfo(), lintel::ParseDorinfo);
  auto& s = h.s();
  EXPECT_EQ(s.DropFileKind, lintel::DropFileKind::Dorinfo);
  EXPECT_EQ(s.NodeNumber, 4);
  EXPECT_EQ(s.ComPort, 2);
  EXPECT_EQ(s.BaudRate, "2400");
  EXPECT_EQ(s.DteRate, "2400");
  EXPECT_EQ(s.UserName, "JOHN DOE");
  EXPECT_EQ(s.SecurityLevel, 30);
  EXPECT_EQ(s.TimeLeftAtEntry, 45);
  EXPECT_EQ(s.LastCallDate, "01-01-80");
  EXPECT_EQ(s.TimesOn, 1);
  s.TimeLeft = 40;
  std::vector<std::string> expected = Dorinfo();
  expected[10] = " 30";
  expected[11] = " 40";
  EXPECT_EQ(Written("DORINFO4.DEF", lintel::FormatDorinfo), expected);

  DoorHarness other;
  fakes::Parse(other, "DORINFOA.DEF", CrLf(Dorinfo("COM0", "38400")), lintel::ParseDorinfo);
  EXPECT_EQ(other.s().NodeNumber, 1);
  EXPECT_EQ(other.s().LocalMode, 1);
  EXPECT_EQ(other.s().BaudRate, "LOCAL");
  EXPECT_EQ(Lines(fakes::Format(other, lintel::FormatDorinfo))[3], "COM0");
}

TEST_F(Format, DorinfoRateWithoutABlankAndTwelveLines) {
  // A bare number is the rate, as some BBSes write it; other text without a blank is none.
  for (auto [line, rate] : std::vector<std::pair<std::string, std::string>>{
           {"57600", "57600"}, {"2400", "2400"}, {"FAST", ""}}) {
    DoorHarness d;
    std::vector<std::string> lines = Dorinfo("COM1", line);
    lines.resize(12);
    fakes::Parse(d, "DORINFO1.DEF", CrLf(lines), lintel::ParseDorinfo);
    EXPECT_EQ(d.s().BaudRate, rate) << line;
    EXPECT_EQ(d.s().DteRate, rate) << line;
    const std::vector<std::string> out = Lines(fakes::Format(d, lintel::FormatDorinfo));
    ASSERT_EQ(out.size(), 12u) << line;
    EXPECT_EQ(out[4], line);  // line 5 as read
  }
}

// COM0 beside a connection the command line names keeps line 5's rate for the status line;
// without one, or with no rate on line 5, the call is LOCAL as the port check says.
TEST_F(Format, DorinfoComZeroBesideANamedLineKeepsItsRate) {
  struct Case {
    bool named;
    std::string line5, rate;
  } cases[] = {{true, "38400 BAUD,N,8,1", "38400"},
               {false, "38400 BAUD,N,8,1", "LOCAL"},
               {true, "0 BAUD,N,8,1", "LOCAL"},
               {true, "FAST", "LOCAL"}};
  for (const Case& c : cases) {
    DoorHarness d;
    lintel::CodecSettings settings{"DORINFO1.DEF", d.clock.Now(), {}, c.named};
    lintel::ParseDorinfo(CrLf(Dorinfo("COM0", c.line5)), settings, d.s(),
                         lintel::DoorProbe(d.door).drop());
    EXPECT_EQ(d.s().BaudRate, c.rate) << c.line5 << (c.named ? " named" : "");
    EXPECT_EQ(d.s().ComPort, 0);
  }
}

// Any name that begins with DORINFO and ends with .DEF is a DORINFO file: node 10 and up, and
// the letter names some BBSes use, in any case.
TEST_F(Format, DorinfoNamesOfEveryNode) {
  struct Case {
    std::string path;
    bool dorinfo;
    int16_t node;
  } cases[] = {{"/BBS/DORINFO1.DEF", true, 1},          {"/BBS/DORINFO10.DEF", true, 10},
               {"/BBS/NODE12/DORINFO12.DEF", true, 12}, {"/BBS/DORINFOA.DEF", true, 1},
               {"/BBS/DORINFO.DEF", true, 1},           {"/BBS/DORINFO10.TXT", false, 0},
               {"/BBS/MYDORINFO10.DEFX", false, 0}};
  for (const Case& c : cases) {
    const lintel::DropFileFormat* f = lintel::FindFormatByPath(c.path);
    EXPECT_EQ(f && f->kind == lintel::DropFileKind::Dorinfo, c.dorinfo) << c.path;
    if (!c.dorinfo) continue;
    DoorHarness d;
    fakes::Parse(d, c.path.substr(c.path.rfind('/') + 1), CrLf(Dorinfo("COM1", "2400 BAUD,N,8,1")),
                 lintel::ParseDorinfo);
    EXPECT_EQ(d.s().NodeNumber, c.node) << c.path;
  }
  EXPECT_EQ(lintel::DorinfoNodePart("/bbs/dorinfoa.def"), "A");
}

std::vector<std::string> Callinfo() {
  std::vector<std::string> l(36, "");
  l[0] = "JOHN DOE";
  l[1] = "3";
  l[2] = "SPRINGFIELD";
  l[3] = "30";
  l[4] = "45";
  l[5] = "COLOR";
  l[7] = "12";
  l[8] = "5";
  l[10] = "10:30 AM";
  l[12] = "100";
  l[17] = "12/24/93";
  l[21] = "7";
  l[27] = "REMOTE";
  l[28] = "COM2";
  l[30] = "19200";
  l[32] = "V42/MNP";
  l[34] = "3";
  return l;
}

TEST_F(Format, CallinfoRateCodesDatesAndLine33) {
  Load("CALLINFO.BBS", Callinfo(), lintel::ParseCallinfo);
  auto& s = h.s();
  EXPECT_EQ(s.DropFileKind, lintel::DropFileKind::Callinfo);
  EXPECT_EQ(s.BaudRate, "9600");
  EXPECT_EQ(s.LastCallDate, "12-24-93");
  EXPECT_EQ(s.LogonTime, "10:30");
  EXPECT_EQ(s.ErrorCorrected, lintel::kTrue);
  EXPECT_EQ(s.NodeNumber, 3);
  EXPECT_TRUE(s.ColourEnabled);
  s.TimeLeft = 45;
  s.MinutesUsed = 5;
  std::vector<std::string> out = Written("CALLINFO.BBS", lintel::FormatCallinfo);
  ASSERT_EQ(out.size(), 36u);
  std::vector<std::string> expected = Callinfo();
  for (size_t number_line : {14, 15, 16, 23, 25, 26})
    expected[number_line - 1] = "0";  // empty numbers
  EXPECT_EQ(out, expected);           // 3 back to 3, 12/24/93 and V42/MNP as read, 30 as "30"
}

TEST_F(Format, CallinfoLocalAndHeldRates) {
  for (auto [code, rate, local] : std::vector<std::tuple<std::string, std::string, int>>{
           {"5", "LOCAL", 1}, {"6", "6", 0}, {"0", "2400", 0}}) {
    DoorHarness d;
    std::vector<std::string> l = Callinfo();
    l[1] = code;
    fakes::Parse(d, "CALLINFO.BBS", CrLf(l), lintel::ParseCallinfo);
    EXPECT_EQ(d.s().BaudRate, rate);
    EXPECT_EQ(d.s().LocalMode, local);
    EXPECT_EQ(Lines(fakes::Format(d, lintel::FormatCallinfo))[1], code);
  }
}

TEST_F(Format, ShortCallinfoKeepsNodeOneAndIsWrittenWhole) {
  std::vector<std::string> l = Callinfo();
  l.resize(30);
  Load("CALLINFO.BBS", l, lintel::ParseCallinfo);
  EXPECT_EQ(h.s().NodeNumber, 1);
  EXPECT_EQ(h.s().DteRate, "");
  std::vector<std::string> out = Written("CALLINFO.BBS", lintel::FormatCallinfo);
  ASSERT_EQ(out.size(), 36u);
  EXPECT_EQ(out[30], "");
  EXPECT_EQ(out[34], "1");
  EXPECT_EQ(out[35], "");
}

std::vector<std::string> Sfdoors() {
  std::vector<std::string> l(33, "0");
  l[0] = "12";
  l[1] = "JOHN DOE";
  l[2] = "SECRET";
  l[3] = "JOHN";
  l[4] = "2400";
  l[5] = "1";
  l[6] = "45";
  l[8] = "C:\\";
  l[9] = "true";
  l[10] = "30";
  l[14] = "52200";
  l[15] = "7";
  l[20] = "FALSE";
  l[23] = "2";
  l[30] = "555-1234";
  l[31] = "SPRINGFIELD";
  l[32] = "";
  return l;
}

TEST_F(Format, SfdoorsRatesLogonTimeAndAnsi) {
  Load("SFDOORS.DAT", Sfdoors(), lintel::ParseSfdoors);
  auto& s = h.s();
  EXPECT_EQ(s.DropFileKind, lintel::DropFileKind::Sfdoors);
  EXPECT_EQ(s.BaudRate, "2400");
  EXPECT_EQ(s.LogonTime, "14:30");
  EXPECT_TRUE(s.AnsiEnabled);
  EXPECT_TRUE(s.ColourEnabled);
  EXPECT_EQ(s.LastCallDate, "12-21-26");
  s.TimeLeft = 45;
  std::vector<std::string> out = Written("SFDOORS.DAT", lintel::FormatSfdoors);
  // Line 16 as the BBS wrote it, line 10 as read, and the empty line 33 that was read too.
  EXPECT_EQ(out, Sfdoors());

  DoorHarness local;
  std::vector<std::string> l = Sfdoors();
  l[4] = "0";
  l[14] = "36060";
  fakes::Parse(local, "SFDOORS.DAT", CrLf(l), lintel::ParseSfdoors);
  EXPECT_EQ(local.s().BaudRate, "LOCAL");
  EXPECT_EQ(local.s().LogonTime, "10:1");
  EXPECT_EQ(Lines(fakes::Format(local, lintel::FormatSfdoors))[4], "0");
}

TEST_F(Format, UserinfoReplacesWhatDoorSysGave) {
  const std::vector<std::string> door =
      fakes::DoorSysLines({{1, "COM1:"}, {2, "2400"}, {10, "DOOR NAME"}, {19, "30"}, {38, "Y"}});
  h.Write("DOOR.SYS", CrLf(door));
  std::vector<std::string> info = {"INFO NAME", "14400", "a", "b", "N",         "09:15 xx", "c",
                                   "50",        "d",     "4", "5", "e",         "6",        "f",
                                   "ALIAS",     "N",     "7", "8", " 12/01/93 "};
  h.Write("USERINFO.DAT", CrLf(info));
  h.s().DropFilePath = "USERINFO.DAT";
  fakes::ReadDropFile(h);
  auto& s = h.s();
  EXPECT_EQ(s.DropFileKind, lintel::DropFileKind::Userinfo);
  EXPECT_EQ(s.UserName, "INFO NAME");
  EXPECT_EQ(s.BaudRate, "14400");
  EXPECT_EQ(s.ErrorCorrected, 0);
  EXPECT_EQ(s.LogonTime, "09:15");
  EXPECT_EQ(s.TimeLeftAtEntry, 50);
  EXPECT_EQ(s.Alias, "ALIAS");
  EXPECT_EQ(s.DropFilePath, "USERINFO.DAT");
  s.TimeLeft = 44;
  std::vector<std::string> expected = info;
  expected[7] = "44";
  expected[18] = "12/01/93";
  // Line 16 is kept as the BBS wrote it, whatever the way out.
  EXPECT_EQ(Written("USERINFO.DAT", lintel::FormatUserinfo), expected);

  DoorHarness missing;
  missing.Write("USERINFO.DAT", CrLf(info));
  missing.s().DropFilePath = "USERINFO.DAT";
  EXPECT_EQ(fakes::ExitCode([&] { fakes::ReadDropFile(missing); }),
            lintel::exit_code::kSetupFailed);
  EXPECT_NE(missing.Read("LINTEL.ERR").find("ERROR #  53  in Line 30 "), std::string::npos);
}

TEST_F(Format, GtuserFields) {
  lintel::DoorProbe(h.door).drop().config = {"GTUSER.BBS", "BBS", "A", "B", "3", "0"};
  h.clock.SetTime(0, 10, 0);
  Load("GTUSER.BBS", {"B JOHN ; x 19200,14400 ANSI 12-20-93 60 45 z 23:50"}, lintel::ParseGtuser);
  auto& s = h.s();
  EXPECT_EQ(s.DropFileKind, lintel::DropFileKind::Gtuser);
  EXPECT_EQ(s.SecurityLevel, 51);
  EXPECT_EQ(s.UserName, "JOHN  ");
  EXPECT_EQ(s.DteRate, "19200");
  EXPECT_EQ(s.BaudRate, "14400");
  EXPECT_TRUE(s.ColourEnabled);
  EXPECT_EQ(s.LastCallDate, "12-20-93");
  EXPECT_EQ(s.LogonMinute, 1430);
  EXPECT_EQ(s.TimeLeftAtEntry, 45 - 20);  // 20 minutes since a 23:50 logon at 00:10
  EXPECT_EQ(s.ComPort, 3);
  EXPECT_EQ(s.NodeNumber, 1);

  for (auto [line, level] :
       std::vector<std::pair<std::string, int>>{{"#", 63}, {"0", 62}, {"z", 1}, {"A", 52}}) {
    DoorHarness d;
    fakes::Parse(d, "GTUSER.BBS", line + " A B C LOCAL X 1 2 3 10:00\r\n", lintel::ParseGtuser);
    EXPECT_EQ(d.s().SecurityLevel, level);
    EXPECT_EQ(d.s().LocalMode, 1);
  }
}

// The smaller of the two minute fields less the minutes since logon, worked out in 32 bits
// and held in the 16-bit field.
TEST_F(Format, GtuserTimeLeftStaysInItsField) {
  struct Case {
    int hour, minute;
    std::string a, b, logon;
    int16_t time_left;
  } cases[] = {
      {0, 10, "60", "45", "23:50", 25},  // across midnight
      {10, 0, "60", "90", "09:30", 30},
      {10, 0, "-32768", "60", "10:01", -32768},    // a logon a minute ahead: 1439 minutes since
      {10, 0, "999999", "99999", "10:00", 32767},  // numbers past the field held at its bound
      {10, 0, "32767", "32767", "99:99", 32767},   // a logon time past the day's end
  };
  for (const Case& c : cases) {
    DoorHarness d;
    d.clock.SetTime(c.hour, c.minute, 0);
    d.Write("GTUSER.BBS",
            "A JOHN DOE x 2400 ANSI 12-20-93 " + c.a + " " + c.b + " z " + c.logon + "\r\n");
    d.s().DropFilePath = "GTUSER.BBS";
    fakes::ReadDropFile(d);
    EXPECT_EQ(d.s().TimeLeftAtEntry, c.time_left) << c.a << " " << c.b << " " << c.logon;
  }
}

TEST_F(Format, BrokenGtuserFailsThroughTheTrap) {
  for (const char* content : {"", "A B C D E F G H\r\n"}) {
    DoorHarness d;
    d.Write("GTUSER.BBS", content);
    d.s().DropFilePath = "GTUSER.BBS";
    EXPECT_EQ(fakes::ExitCode([&] { fakes::ReadDropFile(d); }), lintel::exit_code::kSetupFailed);
    EXPECT_NE(d.Read("LINTEL.ERR").find(" in Line 45 "), std::string::npos);
  }
}

std::vector<std::string> Tribbs() {
  return {"12",   "JOHN SMITH", "SECRET",      "30",       " N ",        "Y",
          "45",   "555-1234",   "SPRINGFIELD", "01/01/70", "2",          "1",
          "2400", "19200",      "x",           "N",        " TEST BBS ", "JANE SYSOP"};
}

TEST_F(Format, TribbsNamesAndLocalRates) {
  Load("TRIBBS.SYS", Tribbs(), lintel::ParseTribbs);
  auto& s = h.s();
  EXPECT_EQ(s.DropFileKind, lintel::DropFileKind::Tribbs);
  EXPECT_EQ(s.FirstName, "JOHN");
  EXPECT_EQ(s.ExpertMode, "N");
  EXPECT_TRUE(s.AnsiEnabled);
  EXPECT_EQ(s.SysopFirstName, "JANE");
  EXPECT_EQ(s.SysopLastName, "SYSOP");
  s.TimeLeft = 45;
  s.AnsiEnabled = false;  // the plain goodbye of the main menu
  std::vector<std::string> expected = Tribbs();
  expected[4] = "N";
  EXPECT_EQ(Written("TRIBBS.SYS", lintel::FormatTribbs), expected);

  DoorHarness local;
  local.s().SysopFirstName = "OLD";
  std::vector<std::string> l = Tribbs();
  l[1] = "MONONYM";
  l[12] = "0";
  l[13] = "0";
  l[17] = "SYSOP";
  fakes::Parse(local, "TRIBBS.SYS", CrLf(l), lintel::ParseTribbs);
  EXPECT_EQ(local.s().FirstName, "");
  EXPECT_EQ(local.s().BaudRate, "LOCAL");
  EXPECT_EQ(local.s().DteRate, "LOCAL");
  EXPECT_EQ(local.s().SysopName, "SYSOP");
  EXPECT_EQ(local.s().SysopFirstName, "OLD");
  std::vector<std::string> out = Lines(fakes::Format(local, lintel::FormatTribbs));
  EXPECT_EQ(out[12], "0");
  EXPECT_EQ(out[13], "0");
}

// Found by fuzzing: a line 14 of LOCAL beside another connect rate was written back as "0",
// which the next reader takes for the connect rate.
TEST_F(Format, TribbsDteRateOfLocalBesideAnotherRateIsWrittenBackAsRead) {
  const std::string file = std::string(13, '\n') + "LOCAL";  // the fuzzer's smallest input
  fakes::Parse(h, "TRIBBS.SYS", file, lintel::ParseTribbs);
  const std::string first = fakes::Format(h, lintel::FormatTribbs);
  EXPECT_EQ(first.find('\r'), std::string::npos);  // read with LF alone, written the same way
  EXPECT_EQ(Lines(fakes::LfToCrLf(first))[13], "LOCAL");
  DoorHarness again;
  fakes::Parse(again, "TRIBBS.SYS", first, lintel::ParseTribbs);
  EXPECT_EQ(fakes::Format(again, lintel::FormatTribbs), first);
}

// Found by fuzzing: a line read with LF ends that itself ends in CR would be written back as a
// CR LF line end and read back one CR shorter; such a file is written with CR LF, and the
// second write-back equals the first.
TEST_F(Format, ALineEndingInCrKeepsTheWriteBackStable) {
  const std::string file = "16\r1?\n\r\r\r\r";  // the fuzzer's input
  fakes::Parse(h, "TRIBBS.SYS", file, lintel::ParseTribbs);
  const std::string first = fakes::Format(h, lintel::FormatTribbs);
  DoorHarness again;
  fakes::Parse(again, "TRIBBS.SYS", first, lintel::ParseTribbs);
  EXPECT_EQ(fakes::Format(again, lintel::FormatTribbs), first);
}

}  // namespace
