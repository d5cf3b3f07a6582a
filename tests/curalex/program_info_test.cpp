// What the program answers without a call: /CHECK on every drop-file format, --help, --version.
#include "curalex/program_info.h"

#include <gtest/gtest.h>

#include <sstream>

#include "support/door_harness.h"
#include "support/door_sys_fixture.h"
#include "support/pcboard_fixtures.h"
#include "support/text_drop_fixtures.h"

namespace {

using fakes::CrLf;
using fakes::DoorHarness;

// Every file under dir with its bytes and time of change.
std::map<std::string, std::pair<std::string, std::filesystem::file_time_type>> Snapshot(
    const std::filesystem::path& dir) {
  // Keyed by path, so comparing two snapshots finds files that were added, removed or rewritten,
  // even when a rewrite left the same bytes but moved the time. Subdirectories are entries too,
  // with empty bytes and their own time; dir itself is not listed.
  std::map<std::string, std::pair<std::string, std::filesystem::file_time_type>> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir))
    files[entry.path().string()] = {entry.is_regular_file() ? fakes::ReadFile(entry.path()) : "",
                                    entry.last_write_time()};
  return files;
}

// Ends the port line of the cases run with /FD. The serial, local and DOOR32.SYS tests expect
// other endings.
const std::string kHandedOver = ", on the connection the BBS hands over: standard input and output";

struct CheckCase {
  std::string drop_file;
  std::string kind;
  std::vector<std::pair<std::string, std::string>> files;
  std::vector<std::string> understood;  // the lines after the drop file's, up to the port's
};

// Each pair replaces one numbered line of the fixture. The values come back in the report as port
// 2, connect rate 19200, node 3, JOHN DOE, 45 minutes and graphics "GR", so a change here must be
// followed in the expected lines.
std::vector<std::string> DoorSys() {
  return fakes::DoorSysLines(
      {{1, "COM2:"}, {2, "19200"}, {4, "3"}, {10, "JOHN DOE"}, {19, "45"}, {20, "GR"}});
}

// What a door's folder holds: two records and the title screens.
void WriteDoorFiles(const DoorHarness& h) {
  // A record takes 2770 bytes, so this length is what makes the check report 2 records. Blanks are
  // enough, as the report gives only the count.
  h.Write("curalex.dat", std::string(2 * 2770, ' '));
  h.Write("cur.ans", "title");
  h.Write("cur.asc", "title");
}

TEST(Check, EveryFormatSaysWhatItHoldsAndTouchesNothing) {
  const std::vector<std::string> callinfo = fakes::CallinfoCaller();
  const std::vector<std::string> sfdoors = fakes::SfdoorsCaller();
  const std::string users = fakes::UserRecord('\x11') + fakes::UserRecord('\x22');
  const std::vector<std::pair<std::string, std::string>> pcboard = {
      {"PCBOARD.SYS", fakes::PcboardSys()},
      {"PCBOARD.DAT", CrLf(fakes::PcboardDat())},
      {"USERS", users}};
  // The same files as for PCBOARD.SYS plus one. The expected caller changes from JOHN DOE to JANE
  // ROE, which shows that the name is taken from USERS.SYS when that is the configured file.
  std::vector<std::pair<std::string, std::string>> users_sys = pcboard;
  users_sys.push_back({"USERS.SYS", fakes::UsersSys(1500)});
  // The expected text shows where each value comes from. In the USERINFO.DAT case a DOOR.SYS lies
  // beside it: node 3, "COM2:" and "GR" are from DOOR.SYS, while the rate is the 2400 of
  // USERINFO.DAT and not 19200. For GTUSER.BBS four of the 45 minutes have passed, which leaves
  // 41. When the drop file has ANSI off, the line must say that the call will still ask the
  // terminal.
  const std::vector<CheckCase> cases = {
      {"DOOR.SYS",
       "DOOR.SYS",
       {{"DOOR.SYS", CrLf(DoorSys())}},
       {"Caller:        JOHN DOE", "Time left:     45 minutes", "Node:          3",
        "ANSI:          off in the drop file: the call asks the caller's terminal; colour on "
        "(graphics \"GR\")",
        "Port:          port 2 (\"COM2:\"), connect rate 19200" + kHandedOver}},
      {"PCBOARD.SYS",
       "PCBOARD.SYS",
       pcboard,
       {"Caller:        JOHN DOE", "Time left:     45 minutes", "Node:          3",
        "ANSI:          off in the drop file: the call asks the caller's terminal; colour on "
        "(graphics \"Y\")",
        "Port:          port 2, connect rate 2400" + kHandedOver}},
      {"USERS.SYS",
       "USERS.SYS",
       users_sys,
       {"Caller:        JANE ROE", "Time left:     45 minutes", "Node:          3",
        "ANSI:          off in the drop file: the call asks the caller's terminal; colour on "
        "(graphics \"Y\")",
        "Port:          port 2, connect rate 2400" + kHandedOver}},
      {"CALLINFO.BBS",
       "CALLINFO.BBS",
       {{"CALLINFO.BBS", CrLf(callinfo)}},
       {"Caller:        JOHN DOE", "Time left:     45 minutes", "Node:          1",
        "ANSI:          off in the drop file: the call asks the caller's terminal; colour on "
        "(graphics \"COLOR\")",
        "Port:          port 1 (\"COM1\"), connect rate 9600" + kHandedOver}},
      {"DORINFO1.DEF",
       "DORINFOx.DEF",
       {{"DORINFO1.DEF", CrLf({"TEST BBS", "JANE", "SYSOP", "COM1", "2400 BAUD,N,8,1", "0", "JOHN",
                               "DOE", "CITY", "1", "30", "45"})}},
       {"Caller:        JOHN DOE", "Time left:     45 minutes", "Node:          1",
        "ANSI:          off in the drop file: the call asks the caller's terminal; colour on "
        "(graphics \"1\")",
        "Port:          port 1 (\"COM1\"), connect rate 2400" + kHandedOver}},
      {"SFDOORS.DAT",
       "SFDOORS.DAT",
       {{"SFDOORS.DAT", CrLf(sfdoors)}},
       {"Caller:        JOHN DOE", "Time left:     45 minutes", "Node:          0",
        "ANSI:          on; colour on", "Port:          port 1, connect rate 2400" + kHandedOver}},
      {"USERINFO.DAT",
       "USERINFO.DAT",
       {{"DOOR.SYS", CrLf(DoorSys())},
        {"USERINFO.DAT", CrLf({"JOHN DOE", "2400", "", "", "N", "10:00", "", "45", "", "1", "", "",
                               "", "", "", "N", "", "", ""})}},
       {"Caller:        JOHN DOE", "Time left:     45 minutes", "Node:          3",
        "ANSI:          off in the drop file: the call asks the caller's terminal; colour on "
        "(graphics \"GR\")",
        "Port:          port 2 (\"COM2:\"), connect rate 2400" + kHandedOver}},
      // Logged on at 11:20 with 45 minutes; the check runs at 11:24.
      {"GTUSER.BBS",
       "GTUSER.BBS",
       {{"GTUSER.BBS", "B JOHN DOE x 2400 ANSI 12-20-93 60 45 z 11:20\r\n"}},
       {"Caller:        JOHN DOE", "Time left:     41 minutes", "Node:          1",
        "ANSI:          off in the drop file: the call asks the caller's terminal; colour on",
        "Port:          port 1, connect rate 2400" + kHandedOver}},
      {"TRIBBS.SYS",
       "TRIBBS.SYS",
       {{"TRIBBS.SYS",
         CrLf({"12", "JOHN DOE", "PW", "30", "N", "Y", "45", "555", "CITY", "01/01/70", "1", "1",
               "2400", "2400", "x", "N", "TEST BBS", "JANE SYSOP"})}},
       {"Caller:        JOHN DOE", "Time left:     45 minutes", "Node:          1",
        "ANSI:          on; colour off", "Port:          port 1, connect rate 2400" + kHandedOver}},
  };
  for (const CheckCase& c : cases) {
    SCOPED_TRACE(c.drop_file);
    // A new harness for each case gives it a folder of its own, so no drop file of an earlier
    // format is there to be found.
    DoorHarness h("door.cfg /FD /CHECK");
    h.Write("door.cfg", CrLf({c.drop_file, "Test BBS", "Jane", "Sysop"}));
    for (const auto& [name, bytes] : c.files) h.Write(name, bytes);
    WriteDoorFiles(h);
    // Taken after the last of the test's own writes and just before the check, so that any
    // difference later is the check's doing.
    const auto before = Snapshot(h.dir.path());
    // A check that passes returns the same code as a call that ran to its end.
    EXPECT_EQ(curalex::CheckSetUp(h.platform, {"door.cfg", "/FD", "/CHECK"}),
              lintel::exit_code::kCallEnded);
    EXPECT_EQ(Snapshot(h.dir.path()), before);  // nothing created, nothing written back
    EXPECT_EQ(h.transports.opens, 0);           // no line opened
    EXPECT_TRUE(h.reporter.problems.empty());
    const std::vector<std::string>& out = h.reporter.results;
    ASSERT_EQ(out.size(), 11u);
    EXPECT_EQ(out[0], "Configuration: " + h.Path("door.cfg").string());
    EXPECT_EQ(out[1],
              "Drop file:     " + h.Path(c.drop_file).string() + " (" + c.kind + ", from line 1)");
    EXPECT_EQ(std::vector<std::string>(out.begin() + 2, out.begin() + 7), c.understood);
    // The limit that applies when no /IDLE is given; the local case below sets its own.
    EXPECT_EQ(out[8], "Inactivity:    250 minutes");
    EXPECT_EQ(out[9], "Records:       2 in " + h.Path("curalex.dat").string());
    EXPECT_EQ(out[10],
              "Checked only: no call was started, no line opened, nothing written or sent.");
  }
}

TEST(Check, SerialLineAndLocalMode) {
  DoorHarness serial("door.cfg /CHECK");
  // With /FD absent, the variable whose number matches the drop file's port supplies the device:
  // COM2 in DOOR.SYS leads to LINTEL_COM2.
  serial.env.vars["LINTEL_COM2"] = "/dev/ttyUSB0";
  // The configuration spells the name in lower case and the file is written in upper case, yet the
  // check has to find it.
  serial.Write("door.cfg", CrLf({"door.sys", "Test BBS", "Jane", "Sysop"}));
  serial.Write("DOOR.SYS", CrLf(DoorSys()));
  WriteDoorFiles(serial);
  EXPECT_EQ(curalex::CheckSetUp(serial.platform, {"door.cfg", "/CHECK"}), 0);
  EXPECT_EQ(
      serial.reporter.results[6],
      "Port:          port 2 (\"COM2:\"), connect rate 19200, on the serial device /dev/ttyUSB0");

  // LOCAL stands in place of a configuration file, so none is written. The report has ten lines
  // instead of eleven, because a single mode line replaces those for the configuration and the
  // drop file. The inactivity line also names the option that set it.
  DoorHarness local("LOCAL /IDLE=20 /CHECK");
  WriteDoorFiles(local);
  EXPECT_EQ(curalex::CheckSetUp(local.platform, {"LOCAL", "/IDLE=20", "/CHECK"}), 0);
  EXPECT_EQ(
      local.reporter.results,
      (std::vector<std::string>{
          "Mode:          local: the sysop at the console, no drop file", "Caller:        SysOp",
          "Time left:     999 minutes", "Node:          1", "ANSI:          on; colour on",
          "Port:          none: a local call (connect rate LOCAL)", "BBS:           Local",
          "Inactivity:    20 minutes (/IDLE=)",
          "Records:       2 in " + local.Path("curalex.dat").string(),
          "Checked only: no call was started, no line opened, nothing written or sent."}));
}

// The door's own folder: a missing record file or title screen, and a DOOR32.SYS handle that
// names no descriptor the door was given, are each one line on standard error, and the check
// fails.
TEST(Check, TheDoorsFilesAndTheCallersLineAreChecked) {
  // Three things are wrong on purpose: descriptor 9 was not handed over, curalex.dat is missing
  // and cur.asc is missing. Only cur.ans is there, which shows that each title screen is checked
  // for itself.
  DoorHarness h("door.cfg /CHECK");
  h.Write("door.cfg", CrLf({"door32.sys", "Test BBS", "Jane", "Sysop"}));
  h.Write("DOOR32.SYS",
          CrLf({"2", "9", "115200", "BBS", "1", "JOHN DOE", "JD", "30", "45", "1", "1"}));
  h.Write("cur.ans", "title");
  EXPECT_EQ(curalex::CheckSetUp(h.platform, {"door.cfg", "/CHECK"}),
            lintel::exit_code::kSetupFailed);
  const std::string door32 = h.Path("DOOR32.SYS").string();
  // The whole list is compared, so the order counts as well: the caller's line, then the records,
  // then the title screen. One problem doesn't keep the later ones from being reported.
  EXPECT_EQ(
      h.reporter.problems,
      (std::vector<std::string>{
          "Problem: " + door32 +
              " line 2 is \"9\": no descriptor of that number was open when the door started",
          "Problem: " + h.Path("curalex.dat").string() +
              ": missing or unreadable (build it with curalex-db build SOURCE " +
              h.Path("curalex.dat").string() + ")",
          "Problem: " + h.Path("cur.asc").string() + ": title screen missing or unreadable"}));
  EXPECT_FALSE(std::filesystem::exists(h.Path("LINTEL.ERR")));  // the check writes nothing

  // The descriptor the BBS did hand over is named with what it is.
  DoorHarness given("door.cfg /CHECK");
  // The check looks for the drop file's number among the descriptors the platform lists as
  // inherited, so adding 9 turns the failure above into a pass.
  given.platform.inherited_fds.push_back(9);
  // Any other number would be described as a pipe, so "a TCP socket" in the report proves that the
  // check asked about descriptor 9.
  given.platform.describe_descriptor = [](int fd) { return fd == 9 ? "a TCP socket" : "a pipe"; };
  given.Write("door.cfg", CrLf({"door32.sys", "Test BBS", "Jane", "Sysop"}));
  given.Write("DOOR32.SYS",
              CrLf({"2", "9", "115200", "BBS", "1", "JOHN DOE", "JD", "30", "45", "1", "1"}));
  WriteDoorFiles(given);
  EXPECT_EQ(curalex::CheckSetUp(given.platform, {"door.cfg", "/CHECK"}), 0);
  // The line names the descriptor and also the file and line it was read from, so a sysop can see
  // where the number came from.
  EXPECT_EQ(given.reporter.results[6],
            "Port:          port 1 (\"9\"), connect rate 115200, on descriptor 9 from " +
                given.Path("DOOR32.SYS").string() + " line 2 (a TCP socket)");
}

// A check that fails says why on standard error, at once, and still creates no file.
TEST(Check, FailureGoesToStandardErrorOnly) {
  // /NODE=4 supplies the value for %PCBNODE% in the path below.
  DoorHarness h("door.cfg /FD /NODE=4 /CHECK");
  // The path turns into NODE4/DOOR.SYS, with the node filled in and the letters in upper case.
  // That folder is never created, so reading the drop file fails.
  h.Write("door.cfg", CrLf({"node%PCBNODE%/door.sys", "Test BBS", "Jane", "Sysop"}));
  const auto before = Snapshot(h.dir.path());
  EXPECT_EQ(curalex::CheckSetUp(h.platform, {"door.cfg", "/FD", "/NODE=4", "/CHECK"}),
            lintel::exit_code::kSetupFailed);
  // The last line gives the path as it was resolved, which shows the sysop how the placeholder was
  // filled in. The harness clock starts at a fixed date and time, so the stamps can be compared as
  // plain text.
  EXPECT_EQ(h.reporter.problems,
            (std::vector<std::string>{
                "Lintel: SETUP ON 12-21-2026 AT 11:24:35  Error reading System File!!",
                "Lintel: ERROR #  53  in Line 30  ON 12-21-2026 AT 11:24:35",
                "  " + h.Path("NODE4/DOOR.SYS").string() + ": No such file or directory"}));
  // A failed check leaves the results empty, so no part of a report can be mistaken for a pass.
  EXPECT_TRUE(h.reporter.results.empty());
  EXPECT_EQ(Snapshot(h.dir.path()), before);
  EXPECT_EQ(h.transports.opens, 0);  // no notice: there is no caller
  EXPECT_EQ(h.clock.ms(), 0);        // no screen to wait for
}

TEST(ProgramInfo, HelpAndVersionOnStandardOutput) {
  // The output stream is a parameter, so the text can be captured here without touching the real
  // standard output.
  std::ostringstream help, version;
  EXPECT_EQ(curalex::PrintProgramInfo(lintel::CommandLine::Parse({"--help"}), help), 0);
  EXPECT_EQ(help.str(), curalex::Usage());
  // Comparing with Usage() alone would hold for any text at all, so these two searches pin down
  // parts of what it says.
  EXPECT_NE(help.str().find("Usage: curalex CONFIG [/FD] [/NODE=n] [/DROP=path]"),
            std::string::npos);
  EXPECT_NE(help.str().find("Exit codes: 0 the call ran"), std::string::npos);
  EXPECT_EQ(curalex::PrintProgramInfo(lintel::CommandLine::Parse({"--version"}), version), 0);
  // The version text is compared whole, so any change to its wording or number has to be made here
  // too.
  EXPECT_EQ(version.str(),
            "curalex 1.0.0\n"
            "Copyright (C) 2026 the Curalex authors\n"
            "License MIT: <https://opensource.org/licenses/MIT>\n"
            "This is free software: you are free to change and redistribute it.\n"
            "There is NO WARRANTY, to the extent permitted by law.\n");
}

// No arguments from a terminal is a sysop trying the program: the usage at once. From a BBS
// (no terminal), or with any argument, the door starts as usual.
TEST(ProgramInfo, ABareStartAtATerminalPrintsTheUsage) {
  // The second argument says whether the start came from a terminal. A value returned is the exit
  // code to leave with, and nullopt means that the door should go on starting.
  std::ostringstream err;
  EXPECT_EQ(curalex::BareStart({}, true, err), 1);
  // rfind with position 0 can only match at the very beginning, so a result of 0 means the output
  // starts with the usage.
  EXPECT_EQ(err.str().rfind("Usage: curalex CONFIG", 0), 0u) << err.str();
  EXPECT_NE(err.str().find("Try 'curalex --help' for more information.\n"), std::string::npos);
  // Both cases that must print nothing write to this one stream, so the single comparison at the
  // end covers them together. The first has no terminal, the second has a terminal but also an
  // argument.
  std::ostringstream quiet;
  EXPECT_EQ(curalex::BareStart({}, false, quiet), std::nullopt);
  EXPECT_EQ(curalex::BareStart({"LOCAL"}, true, quiet), std::nullopt);
  EXPECT_EQ(quiet.str(), "");
}

}  // namespace
