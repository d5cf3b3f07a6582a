// The built door, run as a sysop and as a BBS would run it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>

#include "e2e/child_process.h"
#include "e2e/door_run.h"
#include "support/door_harness.h"
#include "support/pcboard_fixtures.h"
#include "support/text_drop_fixtures.h"

namespace {

using e2e::Caller;
using e2e::Child;
using e2e::Configure;
using e2e::DoorDirectory;
using e2e::DoorSysLines;
using fakes::CrLf;
using fakes::SplitCrLf;

TEST(DoorBinary, LocalModeInAPtyReachesTheMenuAndLeaves) {
  DoorDirectory d;
  Child door(Child::Kind::Pty, d.dir.path().string(), {CURALEX_BINARY, "LOCAL"});
  ASSERT_TRUE(door.WaitFor("\x1b[?1049h"));  // the alternate screen of the sysop's terminal
  // Only changed cells are drawn, so the blanks between words may be skipped: look for words.
  ASSERT_TRUE(door.WaitFor("Continue"));
  door.Send("\r");
  ASSERT_TRUE(door.WaitFor("REFERENCE"));
  door.Send("\r");
  ASSERT_TRUE(door.WaitFor("Highlighted"));
  door.Send("]");
  door.Send("e");
  EXPECT_EQ(door.Wait(), 0);
  const std::string& out = door.output();
  EXPECT_NE(out.find("\xe2\x95\x94"), std::string::npos);  // the frame drawn as UTF-8
  EXPECT_NE(out.rfind("\x1b[?1049l"), std::string::npos);  // the terminal put back
  EXPECT_GT(out.rfind("\x1b[?1049l"), out.rfind("Highlighted"));
  // The goodbye of a local session stays on the normal screen, after the alternate one is gone.
  EXPECT_GT(out.rfind("Returning you to DOS"), out.rfind("\x1b[?1049l"));
}

TEST(DoorBinary, ASmallTerminalGetsANotice) {
  DoorDirectory d;
  Child door(Child::Kind::Pty, d.dir.path().string(), {CURALEX_BINARY, "LOCAL"}, {}, 20, 60);
  EXPECT_TRUE(door.WaitFor("needs a terminal of at least 80 x 25; this one is 60 x 20."));
  door.Resize(25, 80);
  EXPECT_TRUE(door.WaitFor("HOME=Help"));  // back as soon as the window is large enough
  door.Signal(SIGTERM);
  EXPECT_EQ(door.Wait(), 0);
  EXPECT_NE(door.output().rfind("\x1b[?1049l"), std::string::npos);
}

TEST(DoorBinary, BbsCallOnStandardIoLeavesWithTheGoodbyeAndDoorSys) {
  DoorDirectory d;
  Configure(d, "door.sys");
  d.Write("door.sys", CrLf(DoorSysLines()));
  Caller c(d);
  c.ToTheMenu();
  c.door.Send("e");
  EXPECT_EQ(c.door.Wait(), 0);
  EXPECT_NE(c.door.output().find("Thank you for using Tarnwick's Curalex "), std::string::npos);
  std::vector<std::string> lines = SplitCrLf(d.Read("door.sys"));
  ASSERT_EQ(lines.size(), 52u);
  EXPECT_EQ(lines[9], "JOHN DOE");
  EXPECT_TRUE(lines[18] == "45" || lines[18] == "44") << lines[18];
  EXPECT_EQ(lines[17], "3600");
}

// Some BBSes hand the caller over on a pty of their own, still in line mode.
TEST(DoorBinary, BbsCallOnAPtyInLineMode) {
  DoorDirectory d;
  Configure(d, "DOOR.SYS");
  d.Write("DOOR.SYS", CrLf(DoorSysLines()));
  Caller c(d, Child::Kind::Pty);
  c.ToTheMenu();
  c.door.Send("e");  // one key, no Enter: it must arrive as it is typed
  ASSERT_TRUE(c.door.WaitFor("reloads.", std::chrono::seconds(5)));
  EXPECT_EQ(c.door.Wait(), 0);
  EXPECT_EQ(c.door.output().find("\x1b[?1049h"),
            std::string::npos);  // the caller's pty is no sysop screen
}

// The usual console set-up: the caller on the BBS's connection, the sysop at the terminal.
TEST(DoorBinary, SysopWatchesAndPutsTheCallerOut) {
  DoorDirectory d;
  Configure(d, "DOOR.SYS");
  d.Write("DOOR.SYS", CrLf(DoorSysLines()));
  Caller c(d, Child::Kind::PipesAndPty);
  c.ToTheMenu(
      [&] { ASSERT_TRUE(c.door.WaitForSysop("JOHN")); });  // the status line names the caller
  ASSERT_TRUE(c.door.WaitForSysop("Highlighted"));
  c.door.SendSysop("\x1b[19~");  // F8
  ASSERT_TRUE(c.door.WaitFor("reloads."));
  EXPECT_EQ(c.door.Wait(), 0);
  EXPECT_EQ(c.door.output().find("HOME=Help"),
            std::string::npos);  // the status line is the sysop's only
}

TEST(DoorBinary, CallerHangingUpEndsTheDoorAtOnce) {
  DoorDirectory d;
  Configure(d, "DOOR.SYS");
  d.Write("DOOR.SYS", CrLf(DoorSysLines()));
  Caller c(d);
  c.ToTheMenu();
  c.door.CloseInput();
  EXPECT_EQ(c.door.Wait(std::chrono::seconds(5)), 0);
  EXPECT_EQ(c.door.output().find("Thank you"), std::string::npos);
  EXPECT_EQ(SplitCrLf(d.Read("DOOR.SYS")).size(), 52u);
}

TEST(DoorBinary, TerminatedByTheBbsTheDoorStillWritesBack) {
  for (int sig : {SIGTERM, SIGHUP}) {
    DoorDirectory d;
    Configure(d, "DOOR.SYS");
    d.Write("DOOR.SYS", CrLf(DoorSysLines()));
    Caller c(d);
    c.ToTheMenu();
    c.door.Signal(sig);
    EXPECT_EQ(c.door.Wait(std::chrono::seconds(5)), 0) << sig;
    EXPECT_EQ(c.door.output().find("Thank you"), std::string::npos);
    EXPECT_EQ(SplitCrLf(d.Read("DOOR.SYS")).size(), 52u);
  }
}

// A pty stands in for a serial line: the door opens the device named by LINTEL_COM1.
TEST(DoorBinary, SerialDeviceCall) {
  DoorDirectory d;
  Configure(d, "DOOR.SYS");
  d.Write("DOOR.SYS", CrLf(DoorSysLines()));
  int master = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  const std::string device = ptsname(master);
  Child door(Child::Kind::Pipes, d.dir.path().string(), {CURALEX_BINARY, "door.cfg"},
             {"LINTEL_COM1=" + device});
  auto read_until = [&](const std::string& text) {
    std::string seen;
    for (int i = 0; i < 400 && seen.find(text) == std::string::npos; ++i) {
      struct pollfd p {
        master, POLLIN, 0
      };
      if (poll(&p, 1, 50) > 0) {
        char buffer[4096];
        ssize_t n = read(master, buffer, sizeof buffer);
        if (n > 0) seen.append(buffer, static_cast<size_t>(n));
      }
    }
    return seen.find(text) != std::string::npos;
  };
  auto send = [&](const std::string& bytes) {
    ASSERT_EQ(write(master, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  };
  ASSERT_TRUE(read_until("\x1b[6n"));
  send("\x1b[1;1R");
  ASSERT_TRUE(read_until("to Continue"));
  send("\r");
  ASSERT_TRUE(read_until("MEDICAL REFERENCE DOOR"));
  send("\r");
  ASSERT_TRUE(read_until("Main Menu"));
  send("e");
  ASSERT_TRUE(read_until("reloads."));
  EXPECT_EQ(door.Wait(), 0);
  close(master);
}

TEST(DoorBinary, PcboardCallWritesBackEveryFile) {
  DoorDirectory d;
  Configure(d, "PCBOARD.SYS");
  d.Write("PCBOARD.SYS", fakes::PcboardSys());
  d.Write("PCBOARD.DAT", CrLf(fakes::PcboardDat("-1")));
  const std::string users =
      fakes::UserRecord('\x11') + fakes::UserRecord('\x22') + fakes::UserRecord('\x33');
  d.Write("USERS", users);
  Caller c(d);
  c.ToTheMenu();
  c.door.Send("e");
  EXPECT_EQ(c.door.Wait(), 0);
  const std::string pcb = d.Read("PCBOARD.SYS");
  ASSERT_EQ(pcb.size(), 128u);
  EXPECT_EQ(pcb.substr(8, 1), "X");  // the blank sysop flag with PCBOARD.DAT line 78 of -1
  EXPECT_EQ(pcb.substr(66, 14), fakes::PcboardSys().substr(66, 14));
  EXPECT_EQ(d.Read("USERS").substr(0, 400), users.substr(0, 400));
  EXPECT_EQ(d.Read("USERS").substr(800), users.substr(800));
}

// GTUSER.BBS counts the time left from its logon time, so the call logs on now.
std::string NowHhMm() {
  time_t t = time(nullptr);
  struct tm tm {};
  localtime_r(&t, &tm);
  char text[6];
  std::snprintf(text, sizeof text, "%02d:%02d", tm.tm_hour, tm.tm_min);
  return text;
}

struct TextFormat {
  std::string name;
  std::vector<std::string> lines;
  size_t written_lines;  // 0: nothing written back
  size_t time_left_line;
};

std::vector<TextFormat> TextFormats() {
  const std::vector<std::string> callinfo = fakes::CallinfoCaller();
  const std::vector<std::string> sfdoors = fakes::SfdoorsCaller();
  return {
      {"DORINFO1.DEF",
       {"TEST BBS", "JANE", "SYSOP", "COM1", "2400 BAUD,N,8,1", "0", "JOHN", "DOE", "CITY", "1",
        "30", "45"},
       12,
       12},
      {"CALLINFO.BBS", callinfo, 36, 5},
      {"SFDOORS.DAT", sfdoors, 32, 7},
      {"TRIBBS.SYS",
       {"12", "JOHN DOE", "PW", "30", "N", "Y", "45", "555", "CITY", "01/01/70", "1", "1", "2400",
        "2400", "x", "N", "TEST BBS", "JANE SYSOP"},
       18,
       7},
      {"GTUSER.BBS", {"B JOHN DOE x 2400 ANSI 12-20-93 60 45 z " + NowHhMm()}, 0, 0},
      {"USERINFO.DAT",
       {"JOHN DOE", "2400", "", "", "N", "10:00", "", "45", "", "1", "", "", "", "", "", "N", "",
        "", ""},
       19,
       8},
  };
}

// One call per text format, each its own test so that the calls run side by side.
class OneCallPerTextFormat : public ::testing::TestWithParam<size_t> {};

TEST_P(OneCallPerTextFormat, ReachesTheMenuLeavesAndWritesTheTimeLeftBack) {
  const TextFormat f = TextFormats().at(GetParam());
  SCOPED_TRACE(f.name);
  DoorDirectory d;
  Configure(d, f.name);
  d.Write(f.name, CrLf(f.lines));
  if (f.name == "USERINFO.DAT") d.Write("DOOR.SYS", CrLf(DoorSysLines()));
  Caller c(d);
  c.ToTheMenu();
  c.door.Send("e");
  EXPECT_EQ(c.door.Wait(), 0) << f.name;
  const std::vector<std::string> out = SplitCrLf(d.Read(f.name));
  if (f.written_lines == 0) {
    EXPECT_EQ(d.Read(f.name), CrLf(f.lines)) << f.name;
    return;
  }
  ASSERT_EQ(out.size(), f.written_lines) << f.name;
  const std::string left = out[f.time_left_line - 1];
  EXPECT_TRUE(left.find("45") != std::string::npos || left.find("44") != std::string::npos)
      << f.name << left;
}

INSTANTIATE_TEST_SUITE_P(DoorBinary, OneCallPerTextFormat,
                         ::testing::Range<size_t>(0, TextFormats().size()),
                         [](const ::testing::TestParamInfo<size_t>& p) {
                           std::string name = TextFormats().at(p.param).name;
                           return name.substr(0, name.find('.'));
                         });

// The write-back keeps the BBS's file the BBS's.
struct stat Stat(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(lstat(path.c_str(), &st), 0) << path;
  return st;
}

TEST(DoorBinary, ASymlinkedDoorSysHasItsTargetUpdatedAndStaysALink) {
  DoorDirectory d;
  Configure(d, "DOOR.SYS");
  std::filesystem::create_directory(d.dir.path() / "bbs");
  d.Write("bbs/door.sys", CrLf(DoorSysLines()));
  std::filesystem::create_symlink("bbs/door.sys", d.Path("DOOR.SYS"));
  Caller c(d);
  EXPECT_EQ(c.CallAndLeave(), 0);
  EXPECT_TRUE(std::filesystem::is_symlink(d.Path("DOOR.SYS")));
  const std::vector<std::string> lines = SplitCrLf(d.Read("bbs/door.sys"));
  ASSERT_EQ(lines.size(), 52u);
  EXPECT_EQ(lines[2], "0");  // the empty line 3 written back as its number: the file was rewritten
}

const struct passwd* Nobody() { return getpwnam("nobody"); }

TEST(DoorBinary, ADoorSysOfAnotherUserKeepsItsOwner) {
  if (geteuid() != 0 || !Nobody()) GTEST_SKIP() << "needs root and the user nobody";
  DoorDirectory d;
  Configure(d, "DOOR.SYS");
  d.Write("DOOR.SYS", CrLf(DoorSysLines()));
  ASSERT_EQ(chown(d.Path("DOOR.SYS").c_str(), Nobody()->pw_uid, Nobody()->pw_gid), 0);
  ASSERT_EQ(chmod(d.Path("DOOR.SYS").c_str(), 0640), 0);
  Caller c(d);
  EXPECT_EQ(c.CallAndLeave(), 0);
  EXPECT_EQ(Stat(d.Path("DOOR.SYS")).st_uid, Nobody()->pw_uid);
  EXPECT_EQ(Stat(d.Path("DOOR.SYS")).st_gid, Nobody()->pw_gid);
  EXPECT_EQ(Stat(d.Path("DOOR.SYS")).st_mode & 07777, 0640u);
  EXPECT_EQ(SplitCrLf(d.Read("DOOR.SYS"))[2], "0");
}

// A node folder the door may not write to, the door run as nobody from a copy of the binary
// that nobody can reach.
struct NobodysCall {
  DoorDirectory d;
  fakes::TempDir bin;
  std::string binary = (bin.path() / "curalex").string();
  NobodysCall() {
    std::filesystem::copy_file(CURALEX_BINARY, binary);
    chmod(bin.path().c_str(), 0755);
    chmod(binary.c_str(), 0755);
    Configure(d, "DOOR.SYS");
    d.Write("DOOR.SYS", CrLf(DoorSysLines()));
  }
  void ReadOnlyFolder() { chmod(d.dir.path().c_str(), 0555); }
  int Run() {
    Caller c(d, Child::Kind::Pipes, binary,
             {static_cast<int>(Nobody()->pw_uid), static_cast<int>(Nobody()->pw_gid)});
    return c.CallAndLeave();
  }
};

TEST(DoorBinary, AWritableDoorSysInAReadOnlyFolderIsRewrittenInPlace) {
  if (geteuid() != 0 || !Nobody()) GTEST_SKIP() << "needs root and the user nobody";
  NobodysCall call;
  chmod(call.d.Path("DOOR.SYS").c_str(), 0666);
  const ino_t before = Stat(call.d.Path("DOOR.SYS")).st_ino;
  call.ReadOnlyFolder();
  EXPECT_EQ(call.Run(), 0);
  EXPECT_EQ(Stat(call.d.Path("DOOR.SYS")).st_ino, before);
  const std::vector<std::string> lines = SplitCrLf(call.d.Read("DOOR.SYS"));
  ASSERT_EQ(lines.size(), 52u);
  EXPECT_EQ(lines[2], "0");
  EXPECT_FALSE(std::filesystem::exists(call.d.Path("LINTEL.ERR")));
}

TEST(DoorBinary, ADoorSysThatCannotBeWrittenIsLoggedAndShowsInTheExitCode) {
  if (geteuid() != 0 || !Nobody()) GTEST_SKIP() << "needs root and the user nobody";
  NobodysCall call;
  chmod(call.d.Path("DOOR.SYS").c_str(), 0444);
  call.d.Write("LINTEL.ERR", "");
  chmod(call.d.Path("LINTEL.ERR").c_str(), 0666);
  call.ReadOnlyFolder();
  EXPECT_EQ(call.Run(), 3);
  const std::vector<std::string> log = SplitCrLf(call.d.Read("LINTEL.ERR"));
  ASSERT_EQ(log.size(), 3u);
  // The read-only folder has no room for the sysop's monitor either: one line says so.
  EXPECT_NE(log[0].find("THE SYSOP'S MONITOR IS OFF: cannot make "), std::string::npos) << log[0];
  EXPECT_EQ(log[1].substr(0, 37), "Lintel: ERROR #  70  in Line 180  ON ");
  EXPECT_EQ(log[2], "  " + call.d.Path("DOOR.SYS") + ": Permission denied");
  EXPECT_EQ(call.d.Read("DOOR.SYS"), CrLf(DoorSysLines()));  // left as the BBS wrote it
}

}  // namespace
