// The built door started exactly as each Linux BBS host starts it, with the README's entry for
// that host as it stands, and ended as that host ends it when the caller hangs up.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>

#include "e2e/door_run.h"

namespace {

using e2e::Child;
using e2e::DoorDirectory;
using std::chrono::milliseconds;
using std::chrono::seconds;

// The lines of the README's block after `<!-- host entry: name -->`.
std::vector<std::string> HostEntry(const std::string& name) {
  std::ifstream in(std::string(CURALEX_SOURCE_DIR) + "/README.md");
  std::vector<std::string> block;
  bool found = false;
  for (std::string line; std::getline(in, line);) {
    if (!found) {
      found = line == "<!-- host entry: " + name + " -->";
      continue;
    }
    if (line.empty()) {
      if (!block.empty()) break;
      continue;
    }
    block.push_back(line.substr(line.find_first_not_of(' ')));
  }
  EXPECT_FALSE(block.empty()) << name;
  return block;
}

std::string Fill(std::string text, const std::map<std::string, std::string>& values) {
  for (const auto& [placeholder, value] : values)
    for (size_t at; (at = text.find(placeholder)) != std::string::npos;)
      text.replace(at, placeholder.size(), value);
  return text;
}

// A command line entry: leading NAME=value words are the environment, the rest the program
// and its arguments, split at blanks. ENiGMA's block gives cmd and the args list instead.
struct Entry {
  std::vector<std::string> env, args;
};

Entry Parse(const std::vector<std::string>& block, const std::map<std::string, std::string>& v) {
  Entry e;
  for (const std::string& raw : block) {
    const std::string line = Fill(raw, v);
    if (line.rfind("cmd:", 0) == 0) e.args.insert(e.args.begin(), line.substr(5));
    if (line.rfind("args:", 0) == 0) {
      for (size_t q = line.find('"'); q != std::string::npos; q = line.find('"', q + 1)) {
        const size_t end = line.find('"', q + 1);
        e.args.push_back(line.substr(q + 1, end - q - 1));
        q = end;
      }
    }
  }
  if (!e.args.empty()) return e;
  std::istringstream words(Fill(block.at(0), v));
  for (std::string w; words >> w;) {
    if (e.args.empty() && w.find('=') != std::string::npos && w[0] != '/') {
      e.env.push_back(w);
    } else {
      e.args.push_back(w);
    }
  }
  return e;
}

// The README's door lives in /srv/doors/curalex: the test's own copy is the built one.
std::vector<std::string> Built(std::vector<std::string> args) {
  if (!args.empty() && args[0] == "/srv/doors/curalex/curalex") args[0] = CURALEX_BINARY;
  return args;
}

std::string Lf(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& l : lines) text += l + "\n";
  return text;
}

std::vector<std::string> Door32(const std::string& type, const std::string& handle) {
  return {type, handle, "38400", "Linux BBS 1.0", "1", "JOHN DOE", "JD", "30", "45", "1", "2"};
}

// The 52-line DOOR.SYS of Envy and ViSiON/3: lines 33 and 34 empty, CR LF.
std::vector<std::string> FiftyTwoLines() {
  std::vector<std::string> lines = e2e::DoorSysLines();
  lines[32] = lines[33] = "";
  lines[49] = "A COMMENT ON LINE 50";
  return lines;
}

// How long a door may take to end after the host's hang-up: well within every host's patience.
constexpr milliseconds kEnds = seconds(4);

void ExpectEnds(Child& door, int code = 0) {
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(door.Wait(kEnds), code) << door.output();
  EXPECT_LT(std::chrono::steady_clock::now() - start, kEnds);
}

TEST(HostHandOff, SynchronetStdioDoorWithDoor32TypeZero) {
  DoorDirectory d;
  e2e::Configure(d, "door32.sys");
  const std::string file = Lf(Door32("0", "-1"));
  d.Write("door32.sys", file);
  const Entry e = Parse(HostEntry("synchronet-stdio"), {{"%f", d.Path("door32.sys")}, {"%#", "2"}});
  Child door(Child::Kind::Pty, d.dir.path().string(), Built(e.args), e.env, 24, 80);
  e2e::ToTheMenu(door);
  ASSERT_FALSE(testing::Test::HasFatalFailure());
  door.Signal(SIGHUP);  // then SIGTERM after 5 s: it never comes to that
  ExpectEnds(door);
  EXPECT_EQ(d.Read("door32.sys"), file);
}

TEST(HostHandOff, SynchronetStdioDoorWithAnLfDoorSys) {
  DoorDirectory d;
  e2e::Configure(d, "door.sys");
  d.Write("door.sys", Lf(e2e::DoorSysLines()));
  const Entry e = Parse(HostEntry("synchronet-stdio"), {{"%f", d.Path("door.sys")}, {"%#", "2"}});
  Child door(Child::Kind::Pty, d.dir.path().string(), Built(e.args), e.env, 24, 80);
  e2e::ToTheMenu(door);
  ASSERT_FALSE(testing::Test::HasFatalFailure());
  door.Signal(SIGHUP);
  ExpectEnds(door);
  const std::string back = d.Read("door.sys");
  EXPECT_EQ(back.find('\r'), std::string::npos) << "LF kept";
  EXPECT_EQ(std::count(back.begin(), back.end(), '\n'), 52);
}

// Mystic on Linux writes DOOR32.SYS type 0 into the node's temporary folder (%P, with its
// slash) for a door on its pty.
TEST(HostHandOff, MysticDoor32OnItsPty) {
  DoorDirectory d;
  e2e::Configure(d, "door32.sys");
  const std::string file = Lf(Door32("0", "-1"));
  d.Write("door32.sys", file);
  const Entry e = Parse(HostEntry("mystic"), {{"%P", d.Path("")}, {"%N", "2"}});
  Child door(Child::Kind::Pty, d.dir.path().string(), Built(e.args), e.env, 25, 80);
  e2e::ToTheMenu(door);
  ASSERT_FALSE(testing::Test::HasFatalFailure());
  door.Send("e");  // the caller leaves from the menu
  EXPECT_EQ(door.Wait(kEnds), 0);
  EXPECT_EQ(d.Read("door32.sys"), file);
}

TEST(HostHandOff, SynchronetSocketDoorClosesItsEnd) {
  DoorDirectory d;
  e2e::Configure(d, "door32.sys");
  const std::string file = Lf(Door32("2", "5"));
  d.Write("door32.sys", file);
  const Entry e =
      Parse(HostEntry("synchronet-socket"), {{"%f", d.Path("door32.sys")}, {"%#", "2"}});
  // The node's socket as descriptor 5; standard I/O is /dev/null.
  Child door(Child::Kind::Tcp, d.dir.path().string(), Built(e.args), e.env, 24, 80, [] {
    const int null = open("/dev/null", O_RDWR);
    return dup2(0, 5) == 5 && dup2(null, 0) == 0 && dup2(null, 1) == 1;
  });
  e2e::ToTheMenu(door);
  ASSERT_FALSE(testing::Test::HasFatalFailure());
  door.CloseLine();
  ExpectEnds(door);
  EXPECT_EQ(d.Read("door32.sys"), file);
}

TEST(HostHandOff, EnigmaSocketEntrySeesOneSighup) {
  DoorDirectory d;
  e2e::Configure(d, "door.sys");
  const std::string file = e2e::DoorSysLines().empty() ? "" : fakes::CrLf(e2e::DoorSysLines());
  d.Write("door.sys", file);
  e2e::LoopbackListener server;
  const Entry e = Parse(HostEntry("enigma-socket"), {{"{dropFilePath}", d.Path("door.sys")},
                                                     {"{node}", "2"},
                                                     {"{srvPort}", std::to_string(server.port())}});
  Child door(Child::Kind::Pty, d.dir.path().string(), Built(e.args), e.env, 24, 80);
  const int line = server.Accept();
  ASSERT_GE(line, 0) << door.output();
  door.TakeLine(line);
  e2e::ToTheMenu(door);
  ASSERT_FALSE(testing::Test::HasFatalFailure());
  door.Signal(SIGHUP);  // one, and nothing after; the connection stays open
  ExpectEnds(door);
  EXPECT_NE(d.Read("door.sys"), file);  // written back (CR LF, every line)
  EXPECT_EQ(fakes::SplitCrLf(d.Read("door.sys")).size(), 52u);
}

// ENiGMA's stdio entry: DOOR32.SYS type 2 with handle -1 (CR LF) is the pty on standard I/O;
// one SIGHUP, and the pty stays open.
TEST(HostHandOff, EnigmaStdioEntryWithDoor32HandleMinusOne) {
  DoorDirectory d;
  e2e::Configure(d, "door32.sys");
  const std::string file = fakes::CrLf(Door32("2", "-1"));
  d.Write("door32.sys", file);
  const Entry e =
      Parse(HostEntry("enigma-stdio"), {{"{dropFilePath}", d.Path("door32.sys")}, {"{node}", "2"}});
  Child door(Child::Kind::Pty, d.dir.path().string(), Built(e.args), e.env, 24, 80);
  e2e::ToTheMenu(door);
  ASSERT_FALSE(testing::Test::HasFatalFailure());
  door.Signal(SIGHUP);
  ExpectEnds(door);
  EXPECT_EQ(d.Read("door32.sys"), file);
}

TEST(HostHandOff, WwivStdioDoorWithComZeroClosesThePty) {
  DoorDirectory d;
  e2e::Configure(d, "door.sys");
  std::vector<std::string> lines = e2e::DoorSysLines();
  lines[0] = "COM0:";
  d.Write("door.sys", Lf(lines));
  const Entry e = Parse(HostEntry("wwiv-stdio"), {{"%D", d.Path("door.sys")}, {"%N", "2"}});
  std::string command;
  for (const std::string& a : Built(e.args)) command += a + " ";
  Child door(Child::Kind::Pty, d.dir.path().string(), {"/bin/bash", "-c", command}, e.env, 25, 80);
  e2e::ToTheMenu(door);
  ASSERT_FALSE(testing::Test::HasFatalFailure());
  door.CloseLine();
  ExpectEnds(door);
  const std::string back = d.Read("door.sys");
  EXPECT_EQ(back.substr(0, 6), "COM0:\n");
  EXPECT_EQ(std::count(back.begin(), back.end(), '\n'), 52);
  EXPECT_EQ(back.find('\r'), std::string::npos);
}

// WWIV's socket door: the door connects to WWIV's listener. A caller who leaves from the menu
// gets the drop file back with COM0: and LF as read; on a hang-up WWIV kills the door at once,
// and the file is then left as it was, never half written.
TEST(HostHandOff, WwivSocketDoorLeftOrKilled) {
  for (bool killed : {false, true}) {
    DoorDirectory d;
    e2e::Configure(d, "door.sys");
    std::vector<std::string> lines = e2e::DoorSysLines();
    lines[0] = "COM0:";
    const std::string file = Lf(lines);
    d.Write("door.sys", file);
    e2e::LoopbackListener server;
    const Entry e =
        Parse(HostEntry("wwiv-socket"),
              {{"%D", d.Path("door.sys")}, {"%N", "2"}, {"%Z", std::to_string(server.port())}});
    Child door(Child::Kind::Pipes, d.dir.path().string(), Built(e.args), e.env);
    const int line = server.Accept();
    ASSERT_GE(line, 0) << door.output();
    door.TakeLine(line);
    e2e::ToTheMenu(door);
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    if (killed) {
      door.Signal(SIGKILL);
      EXPECT_EQ(door.Wait(kEnds), 128 + SIGKILL);
      EXPECT_EQ(d.Read("door.sys"), file);
      continue;
    }
    door.Send("e");
    EXPECT_EQ(door.Wait(kEnds), 0);
    const std::string back = d.Read("door.sys");
    EXPECT_EQ(back.substr(0, 6), "COM0:\n");
    EXPECT_EQ(std::count(back.begin(), back.end(), '\n'), 52);
  }
}

TEST(HostHandOff, EnvyClosesThePtyOfAFiftyTwoLineDoorSys) {
  DoorDirectory d;
  e2e::Configure(d, "door.sys");
  d.Write("door.sys", fakes::CrLf(FiftyTwoLines()));
  const Entry e =
      Parse(HostEntry("envy"), {{"{dropFilePath}", d.Path("door.sys")}, {"{node}", "2"}});
  Child door(Child::Kind::Pty, d.dir.path().string(), Built(e.args), e.env, 24, 80);
  e2e::ToTheMenu(door);
  ASSERT_FALSE(testing::Test::HasFatalFailure());
  door.CloseLine();
  ExpectEnds(door);
  const std::vector<std::string> back = fakes::SplitCrLf(d.Read("door.sys"));
  ASSERT_EQ(back.size(), 52u);
  EXPECT_EQ(back[33], "");
  EXPECT_EQ(back[49], "A COMMENT ON LINE 50");
}

// ViSiON/3 keeps its socketpair open and sends nothing: the door outlives nobody, and ends
// when the process that started it does.
TEST(HostHandOff, Vision3SocketpairEndsWithItsHost) {
  DoorDirectory d;
  e2e::Configure(d, "door.sys");
  d.Write("door.sys", fakes::CrLf(FiftyTwoLines()));
  const Entry e =
      Parse(HostEntry("vision3"), {{"{dropFilePath}", d.Path("door.sys")}, {"{node}", "2"}});
  int pair[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
  // The host: a shell that starts the door with the socketpair's end as descriptor 3 and
  // waits for it; killing it is the host gone.
  std::string command;
  for (const std::string& v : e.env) command += v + " ";
  for (const std::string& a : Built(e.args)) command += a + " ";
  command += "3<&" + std::to_string(pair[0]) + " & wait";
  Child host(Child::Kind::Pipes, d.dir.path().string(), {"/bin/sh", "-c", command}, {});
  close(pair[0]);
  host.TakeLine(pair[1]);
  e2e::ToTheMenu(host);
  ASSERT_FALSE(testing::Test::HasFatalFailure());
  host.Signal(SIGKILL);
  EXPECT_EQ(host.Wait(kEnds), 128 + SIGKILL);
  // The door, now an orphan, sees its host gone and ends with the file written back.
  const auto end = std::chrono::steady_clock::now() + kEnds;
  std::string back;
  while (std::chrono::steady_clock::now() < end) {
    back = d.Read("door.sys");
    if (back != fakes::CrLf(FiftyTwoLines())) break;
    std::this_thread::sleep_for(milliseconds(20));
  }
  EXPECT_NE(back, fakes::CrLf(FiftyTwoLines())) << "not written back within the bound";
  EXPECT_EQ(fakes::SplitCrLf(back).size(), 52u);
}

// ViSiON/3 on plain pipes closes the door's standard input on a hang-up.
TEST(HostHandOff, Vision3PipesCloseStandardInput) {
  DoorDirectory d;
  e2e::Configure(d, "door.sys");
  d.Write("door.sys", fakes::CrLf(FiftyTwoLines()));
  Entry e = Parse(HostEntry("vision3"), {{"{dropFilePath}", d.Path("door.sys")}, {"{node}", "2"}});
  e.env.clear();  // on pipes there is no descriptor 3
  Child door(Child::Kind::Pipes, d.dir.path().string(), Built(e.args), e.env);
  e2e::ToTheMenu(door);
  ASSERT_FALSE(testing::Test::HasFatalFailure());
  door.CloseInput();
  ExpectEnds(door);
  EXPECT_EQ(fakes::SplitCrLf(d.Read("door.sys")).size(), 52u);
}

// A door folder without its record file: the call runs, the file is made empty, and LINTEL.ERR
// says so once.
TEST(HostHandOff, AMissingRecordFileIsCreatedAndLogged) {
  DoorDirectory d;
  std::filesystem::remove(d.dir.path() / "curalex.dat");
  e2e::Configure(d, "door.sys");
  d.Write("door.sys", fakes::CrLf(e2e::DoorSysLines()));
  Child door(Child::Kind::Pipes, d.dir.path().string(), {CURALEX_BINARY, "door.cfg", "/FD"});
  e2e::ToTheMenu(door);
  ASSERT_FALSE(testing::Test::HasFatalFailure());
  door.ClearOutput();
  door.Send("b");  // browsing opens the record file, which has no records
  ASSERT_TRUE(door.WaitFor("Records range from")) << door.output();
  door.Send("1\r");
  ASSERT_TRUE(door.WaitFor("NO SUCH RECORD")) << door.output();
  door.Send("\r");
  ASSERT_TRUE(door.WaitFor("Main Menu")) << door.output();
  door.Send("e");
  EXPECT_EQ(door.Wait(kEnds), 0);
  EXPECT_TRUE(std::filesystem::exists(d.dir.path() / "curalex.dat"));
  const std::string log = d.Read("LINTEL.ERR");
  EXPECT_NE(log.find("curalex.dat was missing: created empty"), std::string::npos) << log;
}

}  // namespace
