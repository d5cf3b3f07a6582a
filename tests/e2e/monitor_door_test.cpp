// The built door watched and steered by the built curalex-monitor, as a BBS daemon runs it.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "e2e/child_process.h"
#include "e2e/door_run.h"
#include "support/door_harness.h"

namespace {

namespace fs = std::filesystem;
using e2e::Caller;
using e2e::Child;
using e2e::DoorDirectory;
using fakes::CrLf;
using fakes::SplitCrLf;

const std::string kPgUp = "\x1b[5~", kF5 = "\x1b[15~", kF8 = "\x1b[19~", kF9 = "\x1b[20~",
                  kF10 = "\x1b[21~", kHome = "\x1b[H", kDetach = "\x1d";
// The prompt of the monitor's shell: once it shows, the shell reads what is typed.
const std::string kShellPrompt = "MONITOR-SHELL$ ";

// The text of a stream with its escape sequences taken out.
std::string Plain(const std::string& bytes) {
  std::string text;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != '\x1b') {
      text += bytes[i];
      continue;
    }
    if (i + 1 < bytes.size() && bytes[i + 1] == '[') {
      for (i += 2; i < bytes.size() && !(bytes[i] >= '@' && bytes[i] <= '~'); ++i) {
      }
    }
  }
  return text;
}

// Waits until the text of what `child` wrote, its escape sequences taken out, holds `text`:
// the monitor draws only the cells that changed, so a word may be split by cursor moves.
bool WaitForText(Child& child, const std::string& text,
                 std::chrono::milliseconds limit = std::chrono::seconds(20)) {
  return child.WaitUntil(
      [&](const std::string& out) { return Plain(out).find(text) != std::string::npos; }, limit);
}

Child Monitor(const DoorDirectory& d, std::vector<std::string> args,
              Child::Kind kind = Child::Kind::Pty) {
  args.insert(args.begin(), {CURALEX_MONITOR_BINARY, "-C", d.dir.path().string()});
  return Child(kind, "/", args, {"SHELL=/bin/sh", "PS1=" + kShellPrompt, "TERM=xterm"});
}

// A BBS call on pipes, in a session of its own with no terminal, at the main menu (DOOR.SYS:
// JOHN DOE on node 2 with 45 minutes left).
struct WatchedCall : ::testing::Test {
  DoorDirectory d;
  std::unique_ptr<Caller> c;
  void SetUp() override {
    e2e::Configure(d, "DOOR.SYS");
    d.Write("DOOR.SYS", CrLf(e2e::DoorSysLines()));
    c = std::make_unique<Caller>(d, Child::Kind::Daemon);
    c->ToTheMenu();
  }
};

TEST_F(WatchedCall, ListedAttachedGivenTimeAndPutOut) {
  ASSERT_FALSE(HasFatalFailure());
  Child list = Monitor(d, {}, Child::Kind::Daemon);
  EXPECT_EQ(list.Wait(), 0) << list.error_output();
  EXPECT_NE(list.output().find("   2  JOHN DOE                   45     0  main menu"),
            std::string::npos)
      << list.output();

  Child m = Monitor(d, {"2"});
  ASSERT_TRUE(m.WaitFor("Highlighted")) << m.output();  // the main menu's prompt
  ASSERT_TRUE(m.WaitFor("HOME=Help")) << m.output();    // and the status line under it
  m.ClearOutput();
  m.Send(kPgUp);  // five more minutes for the caller
  // 45 becomes 50, or 44 becomes 49 when a minute has passed: only changed cells are drawn,
  // so the second case shows as its last digit alone.
  ASSERT_TRUE(m.WaitUntil([](const std::string& out) {
    return out.find("50") != std::string::npos || out.find("\x1b[0;30;47m9") != std::string::npos;
  })) << m.output();
  m.Send(kF8);
  ASSERT_TRUE(c->door.WaitFor("reloads."));
  EXPECT_EQ(c->door.Wait(), 0);
  EXPECT_EQ(m.Wait(), 0);
  EXPECT_NE(m.output().find("The call on node 2 has ended."), std::string::npos);
  const std::vector<std::string> lines = SplitCrLf(d.Read("DOOR.SYS"));
  ASSERT_EQ(lines.size(), 52u);
  EXPECT_TRUE(lines[18] == "50" || lines[18] == "49") << lines[18];
  EXPECT_TRUE(fs::is_empty(d.dir.path() / "monitor"));  // the door took its socket away
}

TEST_F(WatchedCall, ChatReachesTheCallerAndDetachingLeavesTheCallRunning) {
  ASSERT_FALSE(HasFatalFailure());
  Child m = Monitor(d, {"2"});
  ASSERT_TRUE(m.WaitFor("Highlighted")) << m.output();
  m.Send(kF10);
  ASSERT_TRUE(c->door.WaitFor("Sysop CHAT active at")) << c->door.output();
  ASSERT_TRUE(m.WaitFor("Sysop CHAT active at")) << m.output();
  c->door.ClearOutput();
  m.Send("hello caller");
  ASSERT_TRUE(c->door.WaitFor("r")) << c->door.output();
  EXPECT_TRUE(WaitForText(c->door, "hello caller")) << c->door.output();
  m.Send("\x1b");  // Esc ends the chat
  ASSERT_TRUE(c->door.WaitFor("Sysop CHAT ended at")) << c->door.output();
  m.Send(kDetach);
  EXPECT_EQ(m.Wait(), 0);
  EXPECT_NE(m.output().find("Detached from node 2; the call goes on."), std::string::npos);
  c->door.Send("\r");  // the chat's "press Enter", then the menu again
  ASSERT_TRUE(c->door.WaitFor("Highlighted"));
  c->door.Send("e");
  ASSERT_TRUE(c->door.WaitFor("reloads."));
  EXPECT_EQ(c->door.Wait(), 0);
}

// A monitor whose terminal has stopped taking its output stops reading the door: the caller's
// keys are still answered.
TEST_F(WatchedCall, AMonitorThatStopsReadingDoesNotHoldTheCaller) {
  ASSERT_FALSE(HasFatalFailure());
  Child m = Monitor(d, {"2"});
  ASSERT_TRUE(m.WaitFor("Highlighted")) << m.output();
  m.StopReading();
  for (int i = 0; i < 1000; ++i) {  // far more than a pty and a socket buffer hold
    c->door.ClearOutput();
    c->door.Send(i % 2 ? "[" : "]");
    // Each move redraws the item under the bar.
    ASSERT_TRUE(c->door.WaitFor(i % 2 ? "Diagnose" : "Forward", std::chrono::seconds(5))) << i;
  }
  c->door.Send("e");
  ASSERT_TRUE(c->door.WaitFor("reloads."));
  EXPECT_EQ(c->door.Wait(), 0);
}

TEST_F(WatchedCall, F5RunsTheShellAtTheMonitorAndAClosedMonitorEndsTheWait) {
  ASSERT_FALSE(HasFatalFailure());
  {
    Child m = Monitor(d, {"2"});
    ASSERT_TRUE(m.WaitFor("Highlighted")) << m.output();
    m.Send(kF5);
    ASSERT_TRUE(c->door.WaitFor("Sysop has exited to DOS")) << c->door.output();
    ASSERT_TRUE(m.WaitFor(kShellPrompt)) << m.output();
    m.Send("echo in-the-shell-$((6*7))\r");
    ASSERT_TRUE(m.WaitFor("in-the-shell-42")) << m.output();
    m.Send("exit\r");
    ASSERT_TRUE(c->door.WaitFor("I'm back. Thanks for waiting!")) << c->door.output();
    c->door.Send("\r");
    ASSERT_TRUE(c->door.WaitFor("Highlighted"));
    ASSERT_TRUE(m.WaitFor("Highlighted")) << m.output();

    c->door.ClearOutput();
    m.ClearOutput();
    m.Send(kF5);
    ASSERT_TRUE(c->door.WaitFor("Sysop has exited to DOS")) << c->door.output();
    ASSERT_TRUE(m.WaitFor(kShellPrompt)) << m.output();
    m.Signal(SIGKILL);  // the monitor goes away in the middle of its shell
    m.Wait();
  }
  ASSERT_TRUE(c->door.WaitFor("I'm back. Thanks for waiting!")) << c->door.output();
  c->door.Send("\r");
  ASSERT_TRUE(c->door.WaitFor("Highlighted"));
  c->door.Send("e");
  ASSERT_TRUE(c->door.WaitFor("reloads."));
  EXPECT_EQ(c->door.Wait(), 0);
}

// With the local display off the monitor shows what the caller sees, and the status line.
TEST_F(WatchedCall, WithTheLocalDisplayOffTheMonitorShowsTheCallersScreen) {
  ASSERT_FALSE(HasFatalFailure());
  Child m = Monitor(d, {"2"});
  ASSERT_TRUE(m.WaitFor("Highlighted")) << m.output();
  m.ClearOutput();
  m.Send(kF9);
  // The door takes the monitor's keys in turn, as they arrive (the monitor's connection is part
  // of its wait): the help line that Home then brings up shows that F9 has been taken, and
  // Home again puts the status line back.
  m.Send(kHome);
  ASSERT_TRUE(WaitForText(m, "Subtract")) << m.output();
  m.ClearOutput();
  m.Send(kHome);
  ASSERT_TRUE(WaitForText(m, "Sec(0)=")) << m.output();
  m.ClearOutput();
  // The local screen is blank and no longer written: what the monitor now shows of the
  // caller's screen comes from the door's model of it.
  c->door.Send("]");
  ASSERT_TRUE(m.WaitFor("Forward")) << m.output();
  m.Send(kDetach);
  EXPECT_EQ(m.Wait(), 0);
  Child again = Monitor(d, {"2"});
  ASSERT_TRUE(again.WaitFor("Highlighted")) << again.output();
  ASSERT_TRUE(again.WaitFor("HOME=Help")) << again.output();  // with the status line
  again.Send(kDetach);
  EXPECT_EQ(again.Wait(), 0);
  c->door.Send("e");
  ASSERT_TRUE(c->door.WaitFor("reloads."));
  EXPECT_EQ(c->door.Wait(), 0);
}

// Where monitor/ cannot be made the door says so once in LINTEL.ERR and the call goes on.
TEST(MonitorDoor, AFolderThatCannotBeUsedIsLoggedOnceAndTheCallGoesOn) {
  DoorDirectory d;
  e2e::Configure(d, "DOOR.SYS");
  d.Write("DOOR.SYS", CrLf(e2e::DoorSysLines()));
  d.Write("monitor", "not a folder");
  Caller c(d, Child::Kind::Daemon);
  EXPECT_EQ(c.CallAndLeave(), 0);
  const std::string log = d.Read("LINTEL.ERR");
  const size_t at = log.find("THE SYSOP'S MONITOR IS OFF: cannot open ");
  ASSERT_NE(at, std::string::npos) << log;
  EXPECT_EQ(log.find("MONITOR IS OFF", at + 30), std::string::npos) << log;
  EXPECT_NE(log.find("monitor: Not a directory\r\n"), std::string::npos) << log;
}

}  // namespace
