// The built door with today's callers: a telnet client on a TCP socket, a UTF-8 terminal.
#include <gtest/gtest.h>

#include <filesystem>

#include "e2e/door_run.h"

namespace {

using e2e::Caller;
using e2e::Child;
using e2e::DoorDirectory;
using e2e::DoorSysLines;

constexpr char IAC = '\xff', WILL = '\xfb', DO = '\xfd', SB = '\xfa', SE = '\xf0';
constexpr char ECHO = 1, SGA = 3, TTYPE = 24;

struct Modern : ::testing::Test {
  DoorDirectory d;
  void SetUp() override {
    // A BBS name with a 0xFF glyph in it: the goodbye sends that byte.
    d.Write("door.cfg", fakes::CrLf({"DOOR.SYS",
                                     "Test\xff"
                                     "BBS",
                                     "Jane", "Sysop"}));
    d.Write("DOOR.SYS", fakes::CrLf(DoorSysLines()));
  }
};

TEST_F(Modern, ATelnetClientsNegotiationsAreAnsweredAndIgnored) {
  Caller c(d, Child::Kind::Tcp);
  ASSERT_TRUE(c.door.WaitFor("\x1b[6n")) << c.door.output();
  c.door.Send("\x1b[1;1R");
  ASSERT_TRUE(c.door.WaitFor(e2e::kCharsetProbe));
  c.door.Send(e2e::CharsetProbeAnswer(c.door.output(), false));
  ASSERT_TRUE(c.door.WaitFor("to Continue"));
  c.door.Send(std::string("\r\0", 2));  // CR NUL is Enter
  ASSERT_TRUE(c.door.WaitFor("MEDICAL REFERENCE DOOR"));
  c.door.Send("\r\n");  // so is CR LF, once
  ASSERT_TRUE(c.door.WaitFor("Main Menu"));
  c.door.ClearOutput();
  // At the menu: negotiations and a terminal type with an "e" in it.
  c.door.Send(std::string{IAC, WILL, TTYPE, IAC, DO, ECHO, IAC, DO, SGA, IAC, SB, TTYPE, 0} +
              "xterm" + std::string{IAC, SE});
  ASSERT_TRUE(c.door.WaitFor(std::string{IAC, WILL, ECHO}));
  ASSERT_TRUE(c.door.WaitFor(std::string{IAC, WILL, SGA}));
  EXPECT_EQ(c.door.Wait(std::chrono::milliseconds(500)), -1) << "still at the menu";
  EXPECT_EQ(c.door.output().find("Diagnosing"), std::string::npos);
  c.door.Send("e");
  EXPECT_EQ(c.door.Wait(), 0);
  EXPECT_NE(c.door.output().find("Test\xff\xff"
                                 "BBS"),
            std::string::npos)
      << "0xFF doubled";
  EXPECT_EQ(fakes::SplitCrLf(d.Read("DOOR.SYS")).size(), 52u);
}

TEST_F(Modern, RawSwitchKeepsATcpSocketAByteStream) {
  Caller c(d, Child::Kind::Tcp, {"door.cfg", "/FD", "/RAW"});
  c.ToTheMenu();
  c.door.Send("e");
  EXPECT_EQ(c.door.Wait(), 0);
  EXPECT_NE(c.door.output().find("Test\xff"
                                 "BBS"),
            std::string::npos);
  EXPECT_EQ(c.door.output().find("Test\xff\xff"
                                 "BBS"),
            std::string::npos);
}

TEST_F(Modern, AUtf8TerminalGetsBoxesAsUtf8) {
  Caller c(d);
  c.ToTheMenu(nullptr, true);
  c.door.Send("e");
  EXPECT_EQ(c.door.Wait(), 0);
  EXPECT_NE(c.door.output().find("\xe2\x95\x94"), std::string::npos);  // the menu's frame
  EXPECT_EQ(c.door.output().find("\xc9"), std::string::npos);
}

}  // namespace
