// The built door with today's callers: a telnet client on a TCP socket, a UTF-8 terminal.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>

#include "e2e/door_run.h"

namespace {

using e2e::Caller;
using e2e::Child;
using e2e::DoorDirectory;
using e2e::DoorSysLines;

constexpr char IAC = '\xff', WILL = '\xfb', DO = '\xfd', DONT = '\xfe', SB = '\xfa', SE = '\xf0';
constexpr char BINARY = 0, ECHO = 1, SGA = 3, TTYPE = 24;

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
  // On a bare connection the door speaks first: its options come before its first request.
  const std::string offer{IAC, WILL, ECHO, IAC, WILL, SGA, IAC, WILL, BINARY, IAC, DO, BINARY};
  EXPECT_EQ(c.door.output().find(offer), 0u) << testing::PrintToString(c.door.output());
  c.door.Send("\x1b[1;1R");
  ASSERT_TRUE(c.door.WaitFor(e2e::kCharsetProbe));
  c.door.Send(e2e::CharsetProbeAnswer(c.door.output(), false));
  ASSERT_TRUE(c.door.WaitFor("to Continue"));
  c.door.Send(std::string("\r\0", 2));  // CR NUL is Enter
  ASSERT_TRUE(c.door.WaitFor("MEDICAL REFERENCE DOOR"));
  c.door.Send("\r\n");  // so is CR LF, once
  ASSERT_TRUE(c.door.WaitFor("Main Menu"));
  c.door.ClearOutput();
  // At the menu: the client agrees to what was offered (no answer: RFC 1143), offers an
  // option of its own (refused), and sends a terminal type with an "e" in it.
  c.door.Send(std::string{IAC, WILL, TTYPE, IAC, DO, ECHO, IAC, DO, SGA, IAC, SB, TTYPE, 0} +
              "xterm" + std::string{IAC, SE});
  ASSERT_TRUE(c.door.WaitFor(std::string{IAC, DONT, TTYPE}));
  EXPECT_EQ(c.door.Wait(std::chrono::milliseconds(500)), -1) << "still at the menu";
  EXPECT_EQ(c.door.output().find("Diagnosing"), std::string::npos);
  EXPECT_EQ(c.door.output().find(std::string{IAC, WILL}), std::string::npos) << "no loop";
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

namespace {

// The caller's end of a socket the door was handed by number.
struct SocketCaller {
  int fd;
  std::string seen;
  bool WaitFor(const std::string& text, int ms = 20000) {
    for (int waited = 0; seen.find(text) == std::string::npos; waited += 50) {
      if (waited > ms) return false;
      struct pollfd p {
        fd, POLLIN, 0
      };
      if (poll(&p, 1, 50) <= 0) continue;
      char buffer[4096];
      const ssize_t n = read(fd, buffer, sizeof buffer);
      if (n <= 0) return false;
      seen.append(buffer, static_cast<size_t>(n));
    }
    return true;
  }
  void Send(const std::string& bytes) {
    ASSERT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
};

// DOOR32.SYS of type 2 names the inherited TCP socket by its number: the call runs on it
// (telnet spoken), and the drop file is left as the BBS wrote it.
TEST(Door32Binary, ACallOnTheSocketLine2Names) {
  DoorDirectory d;
  d.Write("door.cfg", fakes::CrLf({"DOOR32.SYS", "Test BBS", "Jane", "Sysop"}));
  const std::string door32 = fakes::CrLf(
      {"2", "50", "115200", "Some BBS 1.0", "1", "John Doe", "Jack", "30", "45", "1", "1"});
  d.Write("DOOR32.SYS", door32);
  int pair[2];
  ASSERT_TRUE(e2e::TcpPair(pair));
  Child door(Child::Kind::Pipes, d.dir.path().string(), {CURALEX_BINARY, "door.cfg"}, {}, 25, 80,
             [&] {
               if (pair[1] != 50) close(pair[1]);
               return dup2(pair[0], 50) == 50;
             });
  close(pair[0]);
  SocketCaller caller{pair[1], {}};
  ASSERT_TRUE(caller.WaitFor("\x1b[6n"));
  caller.Send("\x1b[1;1R");
  ASSERT_TRUE(caller.WaitFor(e2e::kCharsetProbe));
  caller.Send(e2e::CharsetProbeAnswer(caller.seen, false));
  ASSERT_TRUE(caller.WaitFor("to Continue"));
  caller.Send("\r");
  ASSERT_TRUE(caller.WaitFor("MEDICAL REFERENCE DOOR"));
  caller.Send("\r");
  ASSERT_TRUE(caller.WaitFor("Main Menu"));
  caller.Send(std::string{IAC, WILL, TTYPE});
  ASSERT_TRUE(
      caller.WaitFor(std::string{IAC, '\xfe', TTYPE}));  // refused: the socket speaks telnet
  caller.Send("a");
  ASSERT_TRUE(caller.WaitFor("Diagnosing"));
  caller.Send("\r");  // no first symptom: back to the menu
  ASSERT_TRUE(caller.WaitFor("Highlighted", 5000));
  caller.Send("e");
  ASSERT_TRUE(caller.WaitFor("reloads."));
  EXPECT_EQ(door.Wait(), 0);
  EXPECT_EQ(d.Read("DOOR32.SYS"), door32);
  close(pair[1]);
}

// A BBS that listens for its doors: the door connects to it and the call runs on that socket,
// a raw byte stream unless told telnet.
TEST(ConnectBinary, TheDoorConnectsToTheBbsThatWaitsForIt) {
  DoorDirectory d;
  e2e::Configure(d, "DOOR.SYS");
  d.Write("DOOR.SYS", fakes::CrLf(DoorSysLines()));
  e2e::LoopbackListener listener;
  const std::string where = "127.0.0.1:" + std::to_string(listener.port());
  Child door(Child::Kind::Pipes, d.dir.path().string(),
             {CURALEX_BINARY, "door.cfg", "/CONNECT=" + where});
  const int connected = listener.Accept(20'000);
  ASSERT_GE(connected, 0) << "the door never connected";
  SocketCaller caller{connected, {}};
  ASSERT_TRUE(caller.WaitFor("\x1b[6n"));
  caller.Send("\x1b[1;1R");
  ASSERT_TRUE(caller.WaitFor(e2e::kCharsetProbe));
  caller.Send(e2e::CharsetProbeAnswer(caller.seen, false));
  ASSERT_TRUE(caller.WaitFor("to Continue"));
  caller.Send(std::string{IAC, IAC} + "\r");  // raw: the 0xFF is a byte like any, then Enter
  ASSERT_TRUE(caller.WaitFor("MEDICAL REFERENCE DOOR"));
  caller.Send("\r");
  ASSERT_TRUE(caller.WaitFor("Main Menu"));
  caller.Send("e");
  ASSERT_TRUE(caller.WaitFor("reloads."));
  EXPECT_EQ(door.Wait(), 0);
  EXPECT_EQ(fakes::SplitCrLf(d.Read("DOOR.SYS")).size(), 52u);
  close(caller.fd);
}

}  // namespace
