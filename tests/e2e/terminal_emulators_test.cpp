// The built door under real terminal emulators and a real telnet client: the charset each
// one is spoken to, the keys each one sends, and a telnet client on a bare TCP connection.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <thread>

#include "e2e/door_run.h"
#include "e2e/emulator.h"

namespace {

using e2e::Child;
using e2e::DoorDirectory;
using e2e::Session;
using namespace std::chrono_literals;

// CP437 254, the start-up line's square, drawn again as UTF-8 once the probe has found UTF-8.
const std::string kUtf8Square = "\xe2\x96\xa0";

struct Door {
  DoorDirectory d;
  Door() {
    e2e::Configure(d, "DOOR.SYS");
    d.Write("DOOR.SYS", fakes::CrLf(e2e::DoorSysLines()));
  }
  std::string Command() const {
    return "sh -c 'cd " + d.dir.path().string() + " && exec " + CURALEX_BINARY + " door.cfg /FD'";
  }
};

// Which charset the door chose, from what it sent: the probe, then the square again in UTF-8.
std::string Decided(const std::string& output) {
  const size_t probe = output.find(e2e::kCharsetProbe);
  if (probe == std::string::npos) return "no charset probe";
  return output.find(kUtf8Square, probe) != std::string::npos ? "UTF-8" : "CP437";
}

TEST(RealTerminals, EachEmulatorIsSpokenToInTheCharsetItDraws) {
  struct Case {
    const char* what;
    Session::Emulator emulator;
    const char* decided;
  } cases[] = {
      {"tmux", Session::Emulator::Tmux, "UTF-8"},
      {"GNU screen -U", Session::Emulator::ScreenUtf8, "UTF-8"},
      {"GNU screen under LANG=C (Latin-1 cells)", Session::Emulator::Screen, "CP437"},
  };
  std::vector<std::unique_ptr<Door>> doors;
  std::vector<std::unique_ptr<Session>> sessions;
  for (const Case& c : cases) {  // all at once
    doors.push_back(std::make_unique<Door>());
    sessions.push_back(
        std::make_unique<Session>(c.emulator, doors.back()->d.dir.path(), doors.back()->Command()));
  }
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].what);
    EXPECT_TRUE(sessions[i]->WaitFor("to Continue")) << sessions[i]->Output();
    EXPECT_EQ(Decided(sessions[i]->Output()), cases[i].decided);
  }
  for (const bool utf8 : {true, false}) {
    SCOPED_TRACE(utf8 ? "libvterm, UTF-8 on" : "libvterm, UTF-8 off");
    Door door;
    Child c(Child::Kind::Pipes, door.d.dir.path().string(), {CURALEX_BINARY, "door.cfg", "/FD"});
    e2e::VtermCaller terminal(utf8);
    size_t fed = 0;
    for (int pass = 0; pass < 200 && !c.WaitFor("to Continue", 50ms); ++pass) {
      std::string replies;
      terminal.Feed(c.output().substr(fed), replies);
      fed = c.output().size();
      if (!replies.empty()) c.Send(replies);
    }
    EXPECT_EQ(Decided(c.output()), utf8 ? "UTF-8" : "CP437");
  }
}

// Keys as tmux's keyboard sends them: the arrows move the menu's bar; xterm's 35-byte
// attributes report, which ends in "c", starts nothing.
TEST(RealTerminals, TmuxKeysMoveTheBarAndAReportStartsNothing) {
  Door door;
  Session tmux(Session::Emulator::Tmux, door.d.dir.path(), door.Command());
  ASSERT_TRUE(tmux.WaitFor("to Continue")) << tmux.Output();
  tmux.Keys({"Enter"});
  ASSERT_TRUE(tmux.WaitFor("MEDICAL REFERENCE DOOR"));
  tmux.Keys({"Enter"});
  ASSERT_TRUE(tmux.WaitFor("Highlighted Letters"));
  const size_t menu = tmux.Output().size();
  tmux.Type("\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c");
  EXPECT_FALSE(tmux.WaitFor("Scanning", 500ms, menu)) << "the report started a feature";
  tmux.Keys({"Down", "Down", "Enter"});
  EXPECT_TRUE(tmux.WaitFor("in Reverse Order", 5s, menu)) << tmux.Screen();
}

// Debian's telnet on a bare TCP connection to the door: the door's own offer puts it in
// character mode with the door's echo, so the cursor reports are answered unseen, one key is
// one key and each is echoed once.
TEST(RealTerminals, DebiansTelnetOnABareConnection) {
  Door door;
  e2e::LoopbackListener listener;
  ASSERT_NE(listener.port(), 0);
  Session tmux(Session::Emulator::Tmux, door.d.dir.path(),
               "telnet 127.0.0.1 " + std::to_string(listener.port()));
  const int line = listener.Accept();
  ASSERT_GE(line, 0) << tmux.Output();
  Child c(Child::Kind::Pipes, door.d.dir.path().string(), {CURALEX_BINARY, "door.cfg", "/FD"}, {},
          25, 80, [line] { return dup2(line, 0) == 0 && dup2(line, 1) == 1; });
  close(line);

  ASSERT_TRUE(tmux.WaitFor("to Continue")) << tmux.Output();
  EXPECT_NE(tmux.Output().find(e2e::kCharsetProbe), std::string::npos) << "ANSI was found";
  EXPECT_EQ(tmux.Screen().find("^["), std::string::npos) << "a report shown as typed";
  tmux.Keys({"Enter"});
  ASSERT_TRUE(tmux.WaitFor("MEDICAL REFERENCE DOOR"));
  tmux.Keys({"Enter"});
  ASSERT_TRUE(tmux.WaitFor("Highlighted Letters")) << tmux.Screen();
  const size_t menu = tmux.Output().size();
  tmux.Type("d");  // no Enter: one key
  ASSERT_TRUE(tmux.WaitFor("Enter SearchWord", 5s, menu)) << tmux.Screen();
  tmux.Type("flu");
  ASSERT_TRUE(tmux.WaitFor("u", 5s, tmux.Output().find("Enter SearchWord", menu)));
  std::this_thread::sleep_for(300ms);
  const std::string screen = tmux.Screen();
  const size_t prompt = screen.find("Enter SearchWord");
  ASSERT_NE(prompt, std::string::npos) << screen;
  const std::string row = screen.substr(prompt, screen.find('\n', prompt) - prompt);
  EXPECT_NE(row.find(": flu"), std::string::npos) << row;
  EXPECT_EQ(row.find("flu", row.find("flu") + 1), std::string::npos) << "echoed once: " << row;
  EXPECT_EQ(row.find("ff"), std::string::npos) << row;
}

}  // namespace
