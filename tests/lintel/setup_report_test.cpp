// Start-up failures where the sysop will look: LINTEL.ERR, standard error and the exit code,
// and the caller's one-line notice instead of a silent screen.
#include <gtest/gtest.h>

#include "lintel/dropfile/registry.h"
#include "support/door_harness.h"
#include "support/drop_files.h"
#include "support/pcboard_fixtures.h"

namespace {

using fakes::CrLf;
using fakes::DoorHarness;

const std::string kNotice = "This door is not set up correctly; please tell the sysop.\r\n";

struct SetupCase {
  std::string name;
  std::string command_line;
  std::vector<std::pair<std::string, std::string>> files;
  std::map<std::string, std::string> env;
  // The log's lines; "@" stands for the test's directory.
  std::vector<std::string> log;
  bool notice;
};

std::string InDir(const std::string& line, const DoorHarness& h) {
  std::string out = line;
  for (size_t at = out.find('@'); at != std::string::npos; at = out.find('@', at))
    out.replace(at, 1, h.dir.path().string());
  return out;
}

TEST(SetupFailure, EverySetUpMistakeIsLoggedAndToldToTheCaller) {
  const std::string config_error =
      "Lintel: SETUP ON 12-21-2026 AT 11:24:35  Configuration error!  You must specify the path to "
      "one "
      "of the following: USERS.SYS, PCBOARD.SYS, DOOR.SYS, CALLINFO.BBS, USERINFO.DAT, "
      "DORINFOx.DEF, "
      "SFDOORS.DAT, GTUSER.BBS, TRIBBS.SYS or DOOR32.SYS";
  const std::vector<SetupCase> cases = {
      {"no arguments",
       "",
       {},
       {},
       {"Lintel: SETUP ON 12-21-2026 AT 11:24:35  No Configuration file has been specified!"},
       true},
      {"missing configuration",
       "door.cfg /FD",
       {},
       {},
       {"Lintel: ERROR #  53  in Line 1  ON 12-21-2026 AT 11:24:36",
        "  @/door.cfg: No such file or directory"},
       true},
      {"short configuration",
       "door.cfg /FD",
       {{"door.cfg", "DOOR.SYS\r\nBBS\r\n"}},
       {},
       {"Lintel: ERROR #  62  in Line 1  ON 12-21-2026 AT 11:24:36",
        "  @/door.cfg: has 2 lines; it needs 4: the drop file, the BBS's name, the sysop's first "
        "and last name"},
       true},
      // The README's example copied with its notes beside the values.
      {"notes copied",
       "door.cfg /FD",
       {{"door.cfg", CrLf({"/bbs/node%PCBNODE%/door.sys      path of the drop file",
                           "My BBS    BBS name", "Jane", "Doe"})}},
       {{"PCBNODE", "3"}},
       {config_error,
        "  @/door.cfg: line 1, \"/BBS/NODE3/DOOR.SYS      PATH OF THE DROP FILE\", names none of "
        "these"},
       true},
      // DOOR32.SYS is known: one the BBS did not write is a missing drop file.
      {"DOOR32.SYS",
       "door.cfg /FD",
       {{"door.cfg", CrLf({"node1/door32.sys", "BBS", "Jane", "Doe"})}},
       {},
       {"Lintel: SETUP ON 12-21-2026 AT 11:24:35  Error reading System File!!",
        "Lintel: ERROR #  53  in Line 32  ON 12-21-2026 AT 11:24:40",
        "  @/NODE1/DOOR32.SYS: No such file or directory"},
       true},
      {"unknown name from /DROP=",
       "door.cfg /FD /DROP=/tmp/chain.txt",
       {{"door.cfg", CrLf({"DOOR.SYS", "BBS", "Jane", "Doe"})}},
       {},
       {config_error, "  /tmp/chain.txt: named by /DROP=, which is none of these"},
       true},
      // The node nowhere to be had: the path names a file that is not there.
      {"missing drop file",
       "door.cfg /FD",
       {{"door.cfg", CrLf({"node%PCBNODE%/door.sys", "BBS", "Jane", "Doe"})}},
       {},
       {"Lintel: SETUP ON 12-21-2026 AT 11:24:35  Error reading System File!!",
        "Lintel: ERROR #  53  in Line 30  ON 12-21-2026 AT 11:24:40",
        "  @/NODE/DOOR.SYS: No such file or directory (%PCBNODE% was empty: give /NODE= or set "
        "PCBNODE)"},
       true},
      {"drop file is a directory",
       "door.cfg",
       {{"door.cfg", CrLf({"DORINFO1.DEF", "BBS", "Jane", "Doe"})}},
       {},
       {"Lintel: SETUP ON 12-21-2026 AT 11:24:35  Error reading System File!!",
        "Lintel: ERROR #  53  in Line 40  ON 12-21-2026 AT 11:24:40",
        "  @/DORINFO1.DEF: Is a directory"},
       false},
      {"PCBOARD.DAT missing",
       "door.cfg /FD",
       {{"door.cfg", CrLf({"PCBOARD.SYS", "BBS", "Jane", "Doe"})},
        {"PCBOARD.SYS", fakes::PcboardSys()}},
       {},
       {"Lintel: ERROR #  53  in Line 20  ON 12-21-2026 AT 11:24:36",
        "  @/PCBOARD.DAT: No such file or directory"},
       true},
      {"short PCBOARD.SYS beside USERS.SYS",
       "door.cfg /FD",
       {{"door.cfg", CrLf({"USERS.SYS", "BBS", "Jane", "Doe"})},
        {"PCBOARD.SYS", "short"},
        {"USERS.SYS", fakes::UsersSys(1499)}},
       {},
       {"Lintel: SETUP ON 12-21-2026 AT 11:24:35  Error reading PCBOARD.SYS",
        "  @/PCBOARD.SYS: holds 5 bytes; its record has 128"},
       true},
  };
  for (const SetupCase& c : cases) {
    SCOPED_TRACE(c.name);
    DoorHarness h(c.command_line);
    for (const auto& [name, bytes] : c.files) h.Write(name, bytes);
    if (c.name == "drop file is a directory")
      std::filesystem::create_directory(h.Path("DORINFO1.DEF"));
    h.env.vars = c.env;
    EXPECT_EQ(fakes::ExitCode([&] { h.door.StartDoor(); }), lintel::exit_code::kSetupFailed);
    std::vector<std::string> log;
    for (const std::string& line : c.log) log.push_back(InDir(line, h));
    EXPECT_EQ(h.Read("LINTEL.ERR"), CrLf(log));
    EXPECT_EQ(h.reporter.problems, log);  // the same text on standard error
    EXPECT_EQ(h.transports.line().sent, c.notice ? kNotice : "");
  }
}

// The caller and the log hear of it before the failure screen's pause, not after.
TEST(SetupFailure, TheNoticeComesBeforeThePause) {
  DoorHarness h("door.cfg /FD");
  h.Write("door.cfg", CrLf({"DOOR.SYS", "BBS", "Jane", "Doe"}));
  std::string sent, log;
  h.keyboard.Then([&] {  // the first look at the keyboard is the pause's
    sent = h.transports.line().sent;
    log = h.Read("LINTEL.ERR");
  });
  EXPECT_EQ(fakes::ExitCode([&] { h.door.StartDoor(); }), lintel::exit_code::kSetupFailed);
  EXPECT_EQ(sent, kNotice);
  EXPECT_EQ(log, "Lintel: SETUP ON 12-21-2026 AT 11:24:35  Error reading System File!!\r\n");
  EXPECT_EQ(h.transports.line().sent, kNotice);  // once only, though the trap follows
}

// A run-time failure names its file too, and the exit code tells the BBS which kind it was.
TEST(SetupFailure, FailuresAfterStartUpKeepTheirExitCodes) {
  DoorHarness during;
  during.ConnectCaller();
  EXPECT_EQ(fakes::ExitCode([&] {
              during.door.Trap(lintel::Module::Lintel, [] {
                throw lintel::RuntimeFailure{61, -1, "/bbs/doors/curalex.dat", ENOSPC};
              });
            }),
            lintel::exit_code::kRunTimeFailure);
  EXPECT_EQ(during.Read("LINTEL.ERR"),
            CrLf({"Lintel: ERROR #  61  in Line 1  ON 12-21-2026 AT 11:24:36",
                  "  /bbs/doors/curalex.dat: No space left on device"}));
  EXPECT_EQ(during.TakeSent(), "");  // the call was running: no set-up notice

  DoorHarness write_back;
  write_back.ConnectCaller();
  write_back.Write("DOOR.SYS", CrLf({"COM1:", "2400"}));
  write_back.s().DropFilePath = "DOOR.SYS";
  fakes::ReadDropFile(write_back);
  write_back.s().DropFilePath = "GONE/DOOR.SYS";  // its folder went away during the call
  EXPECT_EQ(fakes::ExitCode([&] { write_back.door.EndDoor("N"); }),
            lintel::exit_code::kWriteBackFailed);
  EXPECT_EQ(
      write_back.Read("LINTEL.ERR"),
      CrLf({"Lintel: ERROR #  76  in Line 180  ON 12-21-2026 AT 11:24:36",
            "  " + write_back.Path("GONE/DOOR.SYS").string() + ": No such file or directory"}));
}

}  // namespace
