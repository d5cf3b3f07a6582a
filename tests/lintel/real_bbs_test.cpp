// Files as real BBS packages write them: each case a small fixture.
#include <gtest/gtest.h>

#include "lintel/dropfile/formats.h"
#include "lintel/dropfile/pcboard.h"
#include "lintel/text.h"
#include "support/door_harness.h"
#include "support/door_sys_fixture.h"
#include "support/drop_files.h"
#include "support/pcboard_fixtures.h"

namespace {

using fakes::CrLf;
using fakes::DoorHarness;
using fakes::SplitCrLf;

// The path is 91 characters long and in upper case, while the folders and the file on disk are in
// lower case. Reading, writing back and showing a file must all find them regardless of case.
TEST(RealBbs, DropFilePathsOfEightyCharactersOrMore) {
  DoorHarness h;
  const std::string folder = "nodes/" + std::string(70, 'n') + "/node1";
  std::filesystem::create_directories(h.Path(folder));
  const std::string path = lintel::Upper(folder) + "/DOOR.SYS";
  ASSERT_GE(path.size(), 80u);
  h.Write(folder + "/door.sys", CrLf({"COM1:", "2400", "", "", "", "", "", "", "", "JOHN DOE"}));
  h.s().DropFilePath = path;
  fakes::ReadDropFile(h);
  EXPECT_EQ(h.s().UserName, "JOHN DOE");
  fakes::WriteBack(h);
  // Only ten lines were read, but the writer fills the file out to 32.
  EXPECT_EQ(SplitCrLf(h.Read(folder + "/door.sys")).size(), 32u);

  h.ConnectCaller();
  // The trailing x is there to be lost: ShowFile holds back a file's last byte, so "TITLE!" still
  // arrives whole.
  h.Write(folder + "/title.ans", "TITLE!x");
  h.door.ShowFile(folder + "/TITLE.ANS");
  EXPECT_NE(h.TakeSent().find("TITLE!"), std::string::npos);
}

// The version field says 1500, but the file stops at byte 258, just before the alias flag. The
// file's length has to be respected as well as its version, both when reading and when writing.
TEST(RealBbs, AUsersSysOfVersion1500WithoutItsAliasBlock) {
  DoorHarness h;
  h.Write("PCBOARD.SYS", fakes::PcboardSys());
  h.Write("PCBOARD.DAT", CrLf(fakes::PcboardDat()));
  h.Write("USERS", fakes::UserRecord('\x11') + fakes::UserRecord('\x22'));
  const std::string short_users = fakes::UsersSys(1500).substr(0, 258);
  h.Write("USERS.SYS", short_users);
  h.s().DropFilePath = "USERS.SYS";
  fakes::ReadDropFile(h);
  EXPECT_EQ(h.s().UserName, "JANE ROE");
  EXPECT_EQ(h.s().Alias, "");
  h.s().Alias = "NEW ALIAS";  // nowhere to go: nothing is appended
  fakes::WriteBack(h);
  EXPECT_EQ(h.Read("USERS.SYS").size(), 258u);
}

// A port line may be a bare number or "COM" and a number. Here 0 and 16 both give port 0 and local
// mode, while "C1" is a run-time failure in both formats.
TEST(RealBbs, PortLinesOfDigitsAlone) {
  struct Case {
    std::string line;
    int16_t port;  // -1: a run-time failure
    int16_t local;
  } cases[] = {{"1", 1, 0},    {"2", 2, 0}, {"0", 0, 1},  {"16", 0, 1},
               {"COM3", 3, 0}, {"", -1, 0}, {"C1", -1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    std::vector<std::string> callinfo(36, "");
    callinfo[0] = "JOHN DOE";
    callinfo[1] = "3";
    callinfo[28] = c.line;
    const std::vector<std::string> dorinfo = {"BBS",  "A",   "B", c.line, "2400 BAUD", "0",
                                              "JOHN", "DOE", "X", "1",    "30",        "45"};
    // Both formats go through the same cases; port_line is the zero-based index of the port in
    // each file's lines.
    for (auto [name, lines, parse, format, port_line] :
         std::vector<std::tuple<std::string, std::vector<std::string>, lintel::ParseFn,
                                lintel::FormatFn, size_t>>{
             {"CALLINFO.BBS", callinfo, lintel::ParseCallinfo, lintel::FormatCallinfo, 28},
             {"DORINFO1.DEF", dorinfo, lintel::ParseDorinfo, lintel::FormatDorinfo, 3}}) {
      DoorHarness h;
      if (c.port < 0) {
        EXPECT_THROW(fakes::Parse(h, name, CrLf(lines), parse), lintel::RuntimeFailure) << name;
        continue;
      }
      fakes::Parse(h, name, CrLf(lines), parse);
      EXPECT_EQ(h.s().ComPort, c.port) << name;
      EXPECT_EQ(h.s().LocalMode, c.local) << name;
      const std::string written = SplitCrLf(fakes::Format(h, format))[port_line];
      // The line comes back as it was read, so "2" does not turn into "COM2". The exception is a
      // local caller in DORINFO1.DEF, which is written as COM0 even when "16" was read.
      EXPECT_EQ(written, c.local && name == "DORINFO1.DEF" ? "COM0" : c.line) << name;
    }
  }
}

TEST(RealBbs, DoorSysLinesAfter52AreKeptWhateverLines33And34Hold) {
  for (auto [line33, line34] : std::vector<std::pair<std::string, std::string>>{
           {"", ""}, {"X", ""}, {"", "Y"}, {"X", "Y"}}) {
    DoorHarness h;
    std::vector<std::string> lines =
        fakes::DoorSysLines({{1, "COM1:"}, {33, line33}, {34, line34}});
    lines.push_back("EXTRA 53");
    lines.push_back("EXTRA 54");
    fakes::Parse(h, "DOOR.SYS", CrLf(lines), lintel::ParseDoorSys);
    const std::vector<std::string> out = SplitCrLf(fakes::Format(h, lintel::FormatDoorSys));
    ASSERT_EQ(out.size(), 54u) << line33 << "/" << line34;
    EXPECT_EQ(out[32], line33);
    EXPECT_EQ(out[33], line34);
    EXPECT_EQ(out[52], "EXTRA 53");
    EXPECT_EQ(out[53], "EXTRA 54");
  }
}

struct DosUserPath : ::testing::Test {
  DoorHarness h;
  void Dat(const std::string& line29) {
    std::vector<std::string> dat = fakes::PcboardDat();
    dat[28] = line29;
    h.Write("PCBOARD.SYS", fakes::PcboardSys());
    h.Write("PCBOARD.DAT", CrLf(dat));
    h.s().DropFilePath = "PCBOARD.SYS";
  }
  // Two records are enough, since PcboardSys points at record 2.
  std::string Users() const { return fakes::UserRecord('\x11') + fakes::UserRecord('\x22'); }
};

TEST_F(DosUserPath, DriveAndBackslashesAndCase) {
  std::filesystem::create_directories(h.Path("pcb/main"));
  fakes::WriteFile(h.Path("pcb/main/users"), Users());
  // Builds a DOS name for a file that does exist: the harness's folder in upper case, with
  // backslashes and a drive letter. The reader has to drop the drive, turn the slashes and match
  // each folder regardless of case.
  std::string dos = lintel::Upper(h.dir.path().string()) + "/PCB/MAIN/USERS";
  std::replace(dos.begin(), dos.end(), '/', '\\');
  Dat("C:" + dos);
  fakes::ReadDropFile(h);
  EXPECT_EQ(h.s().City, "SPRINGFIELD");
  h.s().City = "SHELBYVILLE";
  fakes::WriteBack(h);
  // The write must reach the file that was read, not a new one under the DOS spelling. The city is
  // at offset 25 of record 2.
  EXPECT_EQ(fakes::ReadFile(h.Path("pcb/main/users")).substr(400 + 25, 11), "SHELBYVILLE");
}

// No folder /PCB/MAIN exists here, so only the last part of the name is used, next to PCBOARD.DAT.
TEST_F(DosUserPath, ANameFromTheDosDriveIsLookedForBesidePcboardDat) {
  h.Write("USERS", Users());
  Dat("C:\\PCB\\MAIN\\USERS");
  fakes::ReadDropFile(h);
  EXPECT_EQ(h.s().City, "SPRINGFIELD");
}

// No user file is written at all, so the search beside PCBOARD.DAT finds nothing either. The log
// gives the name in its converted form, without the drive and with forward slashes.
TEST_F(DosUserPath, AMissingUserFileStillFailsThroughTheTrap) {
  Dat("C:\\PCB\\MAIN\\NOPE");
  EXPECT_EQ(fakes::ExitCode([&] { fakes::ReadDropFile(h); }), lintel::exit_code::kSetupFailed);
  const std::string log = h.Read("LINTEL.ERR");
  EXPECT_NE(log.find("ERROR #  76  in Line 20 "), std::string::npos)
      << log;  // the DOS folder is not there
  EXPECT_NE(log.find("  /PCB/MAIN/NOPE: No such file or directory\r\n"), std::string::npos) << log;
}

TEST(RealBbs, ErrorReadingPcboardSysStandsOnItsOwnLine) {
  DoorHarness h;
  // Leaves the cursor in the middle of row 1. The error must then start on row 2 instead of
  // running on from this text; on an empty screen it stands on row 1.
  h.screen.WriteConsole("Sysop press   !    at main menu for Editor.");
  h.Write("PCBOARD.SYS", std::string(100, ' '));
  h.Write("USERS.SYS", fakes::UsersSys(1499));
  h.s().DropFilePath = "USERS.SYS";
  EXPECT_EQ(fakes::ExitCode([&] { fakes::ReadDropFile(h); }), lintel::exit_code::kSetupFailed);
  EXPECT_EQ(h.Row(2).substr(0, 26), "Error reading PCBOARD.SYS ");
}

}  // namespace
