// The built door against what a hostile caller, a stalled line or a BBS's signals do.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include "e2e/door_run.h"

namespace {

using e2e::Caller;
using e2e::Child;
using e2e::Configure;
using e2e::DoorDirectory;
using e2e::DoorSysLines;
using std::chrono::milliseconds;
using std::chrono::seconds;

// The DOOR.SYS as the BBS writes it, with mixed line ends (CR LF on line 1, LF alone on the
// rest): the door writes such a file back with CR LF throughout, so the line ends tell a
// write-back from a file left alone.
std::string BbsDoorSys() {
  std::string text;
  for (const std::string& line : DoorSysLines()) text += line + (text.empty() ? "\r\n" : "\n");
  return text;
}

// Written back whole: every line, with the door's CR LF.
void ExpectWrittenBack(const DoorDirectory& d) {
  const std::string back = d.Read("DOOR.SYS");
  const std::vector<std::string> lines = fakes::SplitCrLf(back);
  ASSERT_EQ(lines.size(), 52u) << back;
  EXPECT_EQ(std::count(back.begin(), back.end(), '\n'), 52) << "every line ends with CR LF";
  EXPECT_EQ(lines[9], "JOHN DOE");
  EXPECT_EQ(lines[33], "KEPT 34");
}

struct Safety : ::testing::Test {
  DoorDirectory d;
  void SetUp() override {
    Configure(d, "DOOR.SYS");
    d.Write("DOOR.SYS", BbsDoorSys());
  }
};

// A door installed under /usr/local is a BBS call, not local mode on the caller's line.
TEST_F(Safety, AConfigurationUnderAFolderNamedLocalIsABbsCall) {
  const std::filesystem::path folder = d.dir.path() / "usr" / "local" / "curalex";
  std::filesystem::create_directories(folder);
  fakes::WriteFile(folder / "door.cfg",
                   fakes::CrLf({d.Path("DOOR.SYS"), "Test BBS", "Jane", "Sysop"}));
  Caller c(d, Child::Kind::PipesAndPty, {(folder / "door.cfg").string(), "/FD"});
  c.ToTheMenu(
      [&] { ASSERT_TRUE(c.door.WaitForSysop("JOHN")); });  // the caller's name on the status line
  c.door.Send("e");
  EXPECT_EQ(c.door.Wait(), 0);
  EXPECT_NE(c.door.output().find("Thank you for using"), std::string::npos);
  EXPECT_EQ(c.door.output().find("HOME=Help"), std::string::npos);
  ExpectWrittenBack(d);
}

// F5 gives the sysop a shell on the sysop's terminal; the caller's typing never reaches it.
TEST_F(Safety, TheSysopsShellNeverReadsTheCaller) {
  Caller c(d, Child::Kind::PipesAndPty, {"door.cfg", "/FD"},
           {"SHELL=/bin/sh", "PS1=SYSOP-SHELL$ "});
  c.ToTheMenu();
  ASSERT_TRUE(c.door.WaitForSysop("Highlighted"));
  c.door.SendSysop("\x1b[15~");  // F5
  ASSERT_TRUE(c.door.WaitFor("Sysop has exited to DOS ..."));
  ASSERT_TRUE(c.door.WaitForSysop("SYSOP-SHELL$ "));
  c.door.Send("touch FILE\n");
  std::this_thread::sleep_for(milliseconds(500));
  c.door.SendSysop("exit\n");
  ASSERT_TRUE(c.door.WaitFor("I'm back. Thanks for waiting!"));
  EXPECT_FALSE(std::filesystem::exists(d.dir.path() / "FILE"));
  c.door.Send("\r");
  ASSERT_TRUE(c.door.WaitFor("Highlighted", seconds(5)));
  c.door.Send("e");
  EXPECT_EQ(c.door.Wait(), 0);
  EXPECT_FALSE(std::filesystem::exists(d.dir.path() / "FILE"));
  ExpectWrittenBack(d);
}

TEST_F(Safety, AHangUpDuringTheShellEndsItAndWritesBack) {
  Caller c(d, Child::Kind::PipesAndPty, {"door.cfg", "/FD"},
           {"SHELL=/bin/sh", "PS1=SYSOP-SHELL$ "});
  c.ToTheMenu();
  ASSERT_TRUE(c.door.WaitForSysop("Highlighted"));
  c.door.SendSysop("\x1b[15~");
  ASSERT_TRUE(c.door.WaitForSysop("SYSOP-SHELL$ "));
  c.door.CloseInput();
  EXPECT_EQ(c.door.Wait(seconds(10)), 0);
  ExpectWrittenBack(d);
}

// From the menu, paging through the records to a caller who has stopped reading.
void Stall(Caller& c) {
  std::string keys = "b1\r";
  for (int i = 0; i < 60; ++i) keys += "\rY\r";
  c.door.StopReading();
  c.door.Send(keys);
}

void StallWhilePaging(Caller& c) {
  c.ToTheMenu();
  Stall(c);
}

TEST_F(Safety, ACallerWhoStopsReadingIsLostAtTheWriteDeadline) {
  Caller c(d, Child::Kind::Pipes, {"door.cfg", "/FD"}, {"LINTEL_WRITE_TIMEOUT=2"});
  StallWhilePaging(c);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(c.door.Wait(seconds(10)), 0);
  EXPECT_LT(std::chrono::steady_clock::now() - start, seconds(2 + 5));
  ExpectWrittenBack(d);
}

TEST_F(Safety, SighupEndsADoorBlockedOnAStalledLine) {
  Caller c(d);  // the full 60-second deadline
  StallWhilePaging(c);
  std::this_thread::sleep_for(seconds(1));
  c.door.Signal(SIGHUP);
  EXPECT_EQ(c.door.Wait(seconds(5)), 0);
  ExpectWrittenBack(d);
}

TEST_F(Safety, TheSysopsF8EndsADoorBlockedOnAStalledLine) {
  Caller c(d, Child::Kind::PipesAndPty);
  StallWhilePaging(c);
  std::this_thread::sleep_for(seconds(1));
  c.door.SendSysop("\x1b[19~");  // F8
  EXPECT_EQ(c.door.Wait(seconds(5)), 0);
  ExpectWrittenBack(d);
}

// The sysop at the monitor, with no terminal at the door (as a BBS daemon runs it): the
// monitor's connection wakes the stalled send as the door's own keyboard would.
TEST_F(Safety, F8FromTheSysopsMonitorEndsADoorBlockedOnAStalledLine) {
  Caller c(d, Child::Kind::Daemon);  // the full 60-second deadline
  c.ToTheMenu();
  Child m(Child::Kind::Pty, "/", {CURALEX_MONITOR_BINARY, "-C", d.dir.path().string(), "2"},
          {"TERM=xterm"});
  ASSERT_TRUE(m.WaitFor("Highlighted")) << m.output();  // attached, holding the keys
  Stall(c);
  std::this_thread::sleep_for(seconds(1));
  m.Send("\x1b[19~");  // F8
  EXPECT_EQ(c.door.Wait(seconds(5)), 0);
  ExpectWrittenBack(d);
  EXPECT_EQ(m.Wait(), 0);
}

// A BBS commonly sends SIGHUP, then SIGTERM a moment later: the write-back is never cut short.
struct SignalPair : Safety, ::testing::WithParamInterface<int> {};

TEST_P(SignalPair, SighupThenSigtermStillWritesBackWhole) {
  Caller c(d);
  c.ToTheMenu();
  c.door.Signal(SIGHUP);
  std::this_thread::sleep_for(milliseconds(GetParam()));
  c.door.Signal(SIGTERM);
  EXPECT_EQ(c.door.Wait(seconds(5)), 0);
  ExpectWrittenBack(d);
}

INSTANTIATE_TEST_SUITE_P(Delays, SignalPair, ::testing::Values(0, 1, 20, 100, 400));

}  // namespace

namespace {

// Anyone who may write the door's folder may plant LINTEL.ERR as a link to a file of the
// door's user, or as a FIFO that would hang the door: neither is written, and standard error
// says so.
TEST(PlantedLog, ALinkOrAFifoIsRefusedAndTheCallStillFails) {
  struct Run {
    DoorDirectory d;
    std::unique_ptr<Child> door;
  } runs[2];
  for (int i = 0; i < 2; ++i) {  // both at once: each waits out its failure screen
    DoorDirectory& d = runs[i].d;
    Configure(d, "DOOR.SYS");  // there is no DOOR.SYS: the call fails and logs why
    d.Write("precious", "unchanged");
    if (i == 1) {
      ASSERT_EQ(mkfifo(d.Path("LINTEL.ERR").c_str(), 0666), 0);
    } else {
      std::filesystem::create_symlink(d.Path("precious"), d.Path("LINTEL.ERR"));
    }
    runs[i].door =
        std::make_unique<Child>(Child::Kind::Daemon, d.dir.path().string(),
                                std::vector<std::string>{CURALEX_BINARY, "door.cfg", "/FD"});
  }
  for (Run& run : runs) {
    SCOPED_TRACE(&run == &runs[1] ? "a FIFO" : "a link");
    EXPECT_EQ(run.door->Wait(seconds(15)), 1);
    EXPECT_EQ(run.d.Read("precious"), "unchanged");
    const std::string told = run.door->error_output();
    EXPECT_NE(told.find("LINTEL.ERR is not written: it is "), std::string::npos) << told;
    EXPECT_NE(told.find("DOOR.SYS"), std::string::npos) << "the failure itself";
  }
}

}  // namespace
