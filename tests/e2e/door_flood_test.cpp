// A hostile caller's line: bytes or telnet commands without pause, from the connection's
// start or at the menu. The door's memory stays small and a signal still ends it at once.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <chrono>
#include <csignal>

#include "e2e/door_run.h"

namespace {

using e2e::Caller;
using e2e::Child;
using e2e::DoorDirectory;
using namespace std::chrono_literals;

constexpr char IAC = '\xff', NOP = '\xf1', SB = '\xfa', SE = '\xf0', TTYPE = 24;

// The sanitizer's quarantine would hold freed memory and hide what the door itself keeps.
const std::vector<std::string> kSmallQuarantine = {"ASAN_OPTIONS=quarantine_size_mb=1"};
// What the door may grow by under a flood (kB): nothing of what came is kept.
constexpr long kMostGrowthKb = 16 * 1024;

struct Flood : ::testing::Test {
  DoorDirectory d;
  void SetUp() override {
    e2e::Configure(d, "DOOR.SYS");
    d.Write("DOOR.SYS", fakes::CrLf(e2e::DoorSysLines()));
    // An old time on the drop file shows whether the door wrote it back.
    struct utimbuf old {
      1'000'000'000, 1'000'000'000
    };
    utime(d.Path("DOOR.SYS").c_str(), &old);
  }
  bool WrittenBack() const {
    struct stat st {};
    return stat(d.Path("DOOR.SYS").c_str(), &st) == 0 && st.st_mtime != 1'000'000'000;
  }
  // Floods for a while, then SIGTERM while the flood goes on: the door must end within a
  // second, its memory as it was, its drop file written back.
  void FloodThenTerminate(Caller& c, const std::string& pattern) {
    const long before = c.door.PeakMemoryKb();
    EXPECT_GT(c.door.Flood(pattern, 3s), 100'000u) << "the door kept reading";
    const long peak = c.door.PeakMemoryKb();
    EXPECT_LT(peak - before, kMostGrowthKb) << before << " kB before, " << peak << " kB after";
    c.door.Signal(SIGTERM);
    const auto signalled = std::chrono::steady_clock::now();
    int code = -1;
    c.door.Flood(pattern, 3s, [&] { return (code = c.door.Wait(0ms)) != -1; });
    if (code == -1) code = c.door.Wait(1s);
    EXPECT_NE(code, -1) << "the door did not end";
    EXPECT_LT(std::chrono::steady_clock::now() - signalled, 1s);
    EXPECT_TRUE(WrittenBack());
  }
};

TEST_F(Flood, BytesFromTheConnectionsStartKeepNothingAndASignalStillEndsTheDoor) {
  for (const Child::Kind kind : {Child::Kind::Pipes, Child::Kind::Tcp}) {
    SCOPED_TRACE(kind == Child::Kind::Tcp ? "telnet" : "raw");
    SetUp();
    Caller c(d, kind, {"door.cfg", "/FD"}, kSmallQuarantine);
    ASSERT_TRUE(c.door.WaitFor("\x1b[6n")) << c.door.output();
    FloodThenTerminate(c, "xyzzy ");
  }
}

TEST_F(Flood, TelnetCommandsAloneAtTheMenuStarveNothing) {
  Caller c(d, Child::Kind::Tcp, {"door.cfg", "/FD"}, kSmallQuarantine);
  c.ToTheMenu();
  ASSERT_FALSE(HasFatalFailure());
  FloodThenTerminate(c, std::string{IAC, NOP});
}

// libtelnet's buffer holds 16 KB of a subnegotiation; what came after used to be typed keys,
// and the "e" of "xterm" left the door.
TEST_F(Flood, AnOverlongSubnegotiationIsDroppedWhole) {
  Caller c(d, Child::Kind::Tcp);
  c.ToTheMenu();
  ASSERT_FALSE(HasFatalFailure());
  c.door.ClearOutput();
  std::string terminal_type{IAC, SB, TTYPE, 0};
  while (terminal_type.size() < 100'000) terminal_type += "xterm";
  c.door.Send(terminal_type);
  EXPECT_EQ(c.door.Wait(500ms), -1) << "still at the menu";
  EXPECT_EQ(c.door.output().find("Diagnos"), std::string::npos);
  c.door.Send(std::string{IAC, SE} + "e");
  EXPECT_EQ(c.door.Wait(), 0);
}

}  // namespace
