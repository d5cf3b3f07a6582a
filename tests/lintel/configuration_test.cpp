// The configuration alone: the file, the placeholders and a local call's values, on the fakes.
#include "lintel/door/configuration.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "lintel/failure.h"
#include "support/door_harness.h"

namespace {

using fakes::CrLf;
using lintel::CommandLine;
using lintel::Configuration;

struct Config : ::testing::Test {
  fakes::TempDir dir;
  fakes::RecordingFileSystem files;
  fakes::FakeEnvironment env;
  CommandLine command_line;
  lintel::Caller s;
  Configuration config{files, dir.path(), env, command_line, s};
};

TEST_F(Config, PlaceholdersAreFilledAndThoseLeftEmptyExplainAMissingDropFile) {
  struct Case {
    std::string line;
    std::map<std::string, std::string> env;
    std::string node;  // /NODE=
    std::string path;
    std::string reason;  // DropFileReason(ENOENT) after "No such file or directory"
  } cases[] = {
      // Trimmed and upper-cased first; a value stays as the environment has it.
      {"  %pcbdir%/Node%PCBNODE%/door.sys ",
       {{"PCBDIR", "/bbs/doors"}, {"PCBNODE", "2"}},
       "",
       "/bbs/doors/NODE2/DOOR.SYS",
       ""},
      {"%PCBDRIVE%%PCBDIR%\\PCBOARD.SYS",
       {{"PCBDRIVE", "C:"}, {"PCBDIR", "\\PCB"}},
       "",
       "C:\\PCB\\PCBOARD.SYS",
       ""},
      // Every occurrence, and /NODE= wins over the environment for both node placeholders only.
      {"node%PCBNODE%/DORINFO%WCNODEID%.DEF", {{"PCBNODE", "2"}}, "3", "NODE3/DORINFO3.DEF", ""},
      {"%PCBDIR%/n%PCBNODE%/n%PCBNODE%/DOOR.SYS",
       {{"PCBDIR", "/bbs"}, {"PCBNODE", "12"}},
       "",
       "/bbs/N12/N12/DOOR.SYS",
       ""},
      {"%PCBDIR%/DOOR.SYS", {{"PCBDIR", "/bbs"}}, "4", "/bbs/DOOR.SYS", ""},
      // An empty node says how to give one; an empty drive does not. Unset and set-but-empty
      // are alike.
      {"node%PCBNODE%/door.sys",
       {},
       "",
       "NODE/DOOR.SYS",
       " (%PCBNODE% was empty: give /NODE= or set PCBNODE)"},
      {"%PCBDRIVE%/bbs/DOOR%WCNODEID%.SYS",
       {{"PCBDRIVE", ""}},
       "",
       "/BBS/DOOR.SYS",
       " (%PCBDRIVE% was empty) (%WCNODEID% was empty: give /NODE= or set WCNODEID)"},
      // Names that are not placeholders stay as written.
      {"%NODE%/%PCBNODE/DOOR.SYS", {{"PCBNODE", "1"}}, "", "%NODE%/%PCBNODE/DOOR.SYS", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    env.vars = c.env;
    command_line.node = c.node;
    EXPECT_EQ(config.SubstitutePlaceholders(c.line), c.path);
    EXPECT_EQ(config.DropFileReason(ENOENT), "No such file or directory" + c.reason);
  }
  // Only the last path's empty placeholders count.
  env.vars.clear();
  config.SubstitutePlaceholders("NODE%PCBNODE%/DOOR.SYS");
  config.SubstitutePlaceholders("DOOR.SYS");
  EXPECT_EQ(config.DropFileReason(EISDIR), "Is a directory");
}

TEST_F(Config, TheFileGivesTheDropFileTheBbsAndTheSysop) {
  env.vars["PCBNODE"] = "3";
  // LF lines, the last without an end; lines past the fourth are returned for GTUSER.BBS.
  fakes::WriteFile(dir.path() / "door.cfg",
                   " node%pcbnode%/door.sys \n  Test BBS \n Jane \nSysop\n2\n5");
  const std::vector<std::string> lines = config.Read("DOOR.CFG");
  EXPECT_EQ(lines, (std::vector<std::string>{" node%pcbnode%/door.sys ", "  Test BBS ", " Jane ",
                                             "Sysop", "2", "5"}));
  EXPECT_EQ(s.DropFilePath, "NODE3/DOOR.SYS");
  EXPECT_EQ(s.BbsName, "Test BBS");
  EXPECT_EQ(s.SysopFirstName, "Jane");
  EXPECT_EQ(s.SysopLastName, "Sysop");
  EXPECT_EQ(s.SysopName, "Jane Sysop");

  // /DROP= takes line 1's place, placeholders and all; the other lines still count.
  command_line.drop_path = "/bbs/temp/node%PCBNODE%/dorinfo1.def";
  config.Read("door.cfg");
  EXPECT_EQ(s.DropFilePath, "/BBS/TEMP/NODE3/DORINFO1.DEF");
  EXPECT_EQ(s.BbsName, "Test BBS");
  EXPECT_TRUE(files.changes.empty());  // reading writes nothing
}

// Both failures name the file, so the trap's second log line says what is wrong with it.
TEST_F(Config, AMissingOrShortFileFailsNamingIt) {
  try {
    config.Read("none.cfg");
    ADD_FAILURE() << "a missing file was read";
  } catch (const platform::FileError& e) {
    EXPECT_EQ(e.path, dir.path() / "none.cfg");
    EXPECT_EQ(e.error, ENOENT);
  }

  fakes::WriteFile(dir.path() / "door.cfg", CrLf({"DOOR.SYS", "BBS", "Jane"}));
  try {
    config.Read("door.cfg");
    ADD_FAILURE() << "a short file was read";
  } catch (const lintel::RuntimeFailure& f) {
    EXPECT_EQ(f.number, lintel::failure::kInputPastEnd);
    EXPECT_EQ(f.checkpoint, -1);  // the trap's own
    EXPECT_EQ(f.path, (dir.path() / "door.cfg").string());
    EXPECT_EQ(f.os_error, 0);
    EXPECT_EQ(f.reason,
              "has 3 lines; it needs 4: the drop file, the BBS's name, the sysop's first and last "
              "name");
  }
  EXPECT_EQ(s.DropFilePath, "");  // nothing taken from a file that failed
}

TEST_F(Config, ALocalCallIsTheSysopWithTheTimeOfTheStart) {
  fakes::FakeClock clock{{2027, 1, 2, 9, 5, 7}};
  lintel::DoorSettings settings;
  lintel::TimeAccount time{clock, s, settings};
  s.DropFileKind = lintel::DropFileKind::None;
  s.LocalDisplay = 0;
  config.SetLocalValues(time);
  EXPECT_EQ(s.UserName, "SysOp");
  EXPECT_EQ(s.FirstName, "SysOp");
  EXPECT_EQ(s.TimeLeftAtEntry, 999);
  EXPECT_EQ(s.TimesOn, 1);
  EXPECT_EQ(s.BbsName, "Local");
  EXPECT_EQ(s.ComPort, 1);
  EXPECT_EQ(s.LocalMode, 1);
  EXPECT_EQ(s.NodeNumber, 1);
  EXPECT_EQ(s.LocalDisplay, lintel::kTrue);
  EXPECT_EQ(s.LogonTime, "09:05");
  EXPECT_EQ(s.LogonMinute, 9 * 60 + 5);
  EXPECT_EQ(s.LastCallDate, "010227");  // mmddyy
  EXPECT_EQ(s.BaudRate, "LOCAL");
  EXPECT_EQ(s.DteRate, "LOCAL");
  EXPECT_TRUE(s.AnsiEnabled);
  EXPECT_TRUE(s.ColourEnabled);
  EXPECT_EQ(s.DropFileKind, lintel::DropFileKind::None);  // no drop file to write back
}

}  // namespace
