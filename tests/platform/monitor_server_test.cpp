// The door's monitor server over real sockets in a temporary folder.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

#include "lintel/monitor/publish.h"
#include "platform/fake/fakes.h"
#include "platform/monitor/server.h"
#include "platform/monitor/shell.h"
#include "platform/monitor/socket.h"
#include "support/door_harness.h"
#include "support/stale_socket.h"

namespace {

namespace pm = platform::monitor;
namespace fs = std::filesystem;
const std::string kF5("\0\x3F", 2);
using std::string_literals::operator""s;

mode_t ModeOf(const fs::path& p) {
  struct stat st {};
  lstat(p.c_str(), &st);
  return st.st_mode & 07777;
}

// A monitor's end of a connection, reading what the server sends.
struct TestClient {
  int fd = -1;
  pm::Decoder decoder{pm::Direction::FromDoor};
  bool closed = false;

  TestClient(const fs::path& dir, const std::string& name) {
    const int folder = open((dir / pm::kFolder).c_str(), O_RDONLY | O_DIRECTORY);
    int err = 0;
    pm::ConnectSocket(folder, dir / pm::kFolder, name, fd, err);
    close(folder);
  }
  ~TestClient() {
    if (fd >= 0) close(fd);
  }
  void Send(const pm::Message& m) { SendBytes(pm::Encode(m)); }
  void SendBytes(const std::string& b) {
    ssize_t n = send(fd, b.data(), b.size(), MSG_NOSIGNAL);
    (void)n;
  }
  // Everything that has arrived, waiting up to wait_ms for the first bytes.
  std::vector<pm::Message> Read(int wait_ms = 100) {
    std::vector<pm::Message> out;
    for (int timeout = wait_ms;; timeout = 0) {
      struct pollfd p {
        fd, POLLIN, 0
      };
      if (poll(&p, 1, timeout) <= 0) break;
      char buffer[65536];
      const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
      if (n <= 0) {
        closed = true;
        break;
      }
      decoder.Feed(std::string_view(buffer, static_cast<size_t>(n)));
      while (auto m = decoder.Next()) out.push_back(*m);
    }
    return out;
  }
};

template <class T>
std::vector<T> Only(const std::vector<pm::Message>& messages) {
  std::vector<T> out;
  for (const pm::Message& m : messages)
    if (const T* t = std::get_if<T>(&m)) out.push_back(*t);
  return out;
}

struct MonitorServer : ::testing::Test {
  fakes::TempDir dir;
  std::unique_ptr<pm::Server> server;
  platform::LocalScreen screen;
  pm::Status status{"JANE CALLER", 42, 8, "main menu", 3, false};
  std::optional<lintel::MonitorPublisher> publisher;  // what the monitors are shown

  // The screen and status to the monitors, through the door's publisher over `server`.
  void Publish() {
    if (!publisher) publisher.emplace(*server);
    publisher->Publish(screen, status);
  }

  std::unique_ptr<pm::Server> Open(pm::ServerOptions options = {}) {
    if (options.work_dir.empty()) options.work_dir = dir.path();
    std::string why;
    auto s = pm::Server::Open(options, why);
    EXPECT_TRUE(s) << why;
    return s;
  }
  std::unique_ptr<TestClient> Connect() {
    auto c = std::make_unique<TestClient>(dir.path(), server->SocketName());
    server->Service();
    return c;
  }
  std::unique_ptr<TestClient> Attached() {
    auto c = Connect();
    c->Send(pm::Attach{});
    server->Service();
    return c;
  }
};

TEST(MonitorSocket, Names) {
  EXPECT_EQ(pm::SocketName(12, 3456), "node12.3456.sock");
  struct Case {
    const char* name;
    int node;  // -1: not a socket name
    pid_t pid;
  } cases[] = {{"node1.77.sock", 1, 77}, {"node0.1.sock", 0, 1},  {"node1.sock", -1, 0},
               {"node.1.sock", -1, 0},   {"nodex.1.sock", -1, 0}, {"node1.2.sock~", -1, 0},
               {"node1.-2.sock", -1, 0}, {"Node1.2.sock", -1, 0}};
  for (const Case& c : cases) {
    auto id = pm::ParseSocketName(c.name);
    EXPECT_EQ(id.has_value(), c.node >= 0) << c.name;
    if (id) {
      EXPECT_EQ(std::make_pair(id->node, id->pid), std::make_pair(c.node, c.pid)) << c.name;
    }
  }
}

TEST_F(MonitorServer, MakesItsPrivateSocketAndRemovesItAtTheEnd) {
  // A folder deeper than a socket address can name: the socket is reached all the same.
  const fs::path deep = dir.path() / std::string(120, 'd');
  fs::create_directories(deep);
  for (const fs::path& work : {dir.path(), deep}) {
    pm::ServerOptions options;
    options.work_dir = work;
    options.node = 3;
    server = Open(options);
    ASSERT_TRUE(server);
    const fs::path socket = work / "monitor" / ("node3." + std::to_string(getpid()) + ".sock");
    EXPECT_EQ(server->SocketName(), socket.filename());
    EXPECT_EQ(ModeOf(work / "monitor"), 0700u);
    EXPECT_EQ(ModeOf(socket), 0600u);
    EXPECT_EQ(fs::symlink_status(socket).type(), fs::file_type::socket);
    EXPECT_EQ(server->Fds().size(), 1u);  // nobody attached: only the listening socket
    {
      TestClient c(work, server->SocketName());
      server->Service();
      EXPECT_EQ(Only<pm::Hello>(c.Read()).size(), 1u) << work;
    }
    server.reset();
    EXPECT_FALSE(fs::exists(fs::symlink_status(socket))) << work;
  }
}

TEST_F(MonitorServer, StaleSocketRemovedLiveOneKept) {
  fs::create_directory(dir.path() / "monitor", dir.path());
  // A door killed before it could remove its socket: bound, never unlinked, nobody listening.
  const fs::path stale = dir.path() / "monitor" / "node2.999999.sock";
  fakes::LeaveStaleSocket(stale);
  pm::ServerOptions other;
  other.node = 2;
  other.pid = 12345;
  auto live = Open(other);
  pm::ServerOptions mine;
  mine.node = 2;
  server = Open(mine);
  ASSERT_TRUE(server && live);
  EXPECT_FALSE(fs::exists(fs::symlink_status(stale)));
  EXPECT_TRUE(fs::exists(dir.path() / "monitor" / live->SocketName()));
  // A live socket is never taken over.
  std::string why;
  other.work_dir = dir.path();
  EXPECT_FALSE(pm::Server::Open(other, why));
  EXPECT_NE(why.find("belongs to a running door"), std::string::npos) << why;
  TestClient c(dir.path(), live->SocketName());
  live->Service();
  EXPECT_EQ(Only<pm::Hello>(c.Read()).size(), 1u);
}

TEST_F(MonitorServer, AFolderThatCannotBeUsedIsReported) {
  fakes::WriteFile(dir.path() / "monitor", "not a folder");
  std::string why;
  pm::ServerOptions options;
  options.work_dir = dir.path();
  EXPECT_FALSE(pm::Server::Open(options, why));
  EXPECT_NE(why.find("monitor"), std::string::npos) << why;
}

TEST_F(MonitorServer, APeerOfAnotherUserIsClosedUngreeted) {
  pm::ServerOptions options;
  std::vector<uid_t> asked;
  options.peer_allowed = [&](uid_t uid) {
    asked.push_back(uid);
    return false;
  };
  server = Open(options);
  auto c = Connect();
  EXPECT_TRUE(c->Read().empty());
  EXPECT_TRUE(c->closed);
  EXPECT_EQ(asked, std::vector<uid_t>{geteuid()});
  EXPECT_EQ(server->Fds().size(), 1u);
}

// Out of descriptors, a waiting connection cannot be taken: the listening socket leaves the
// door's wait (it would wake the door without end) until a monitor leaves.
TEST_F(MonitorServer, NoDescriptorsLeftDoesNotKeepWakingTheDoor) {
  server = Open();
  auto first = Attached();
  auto waiting = std::make_unique<TestClient>(dir.path(), server->SocketName());
  struct rlimit saved {};
  getrlimit(RLIMIT_NOFILE, &saved);
  const int probe = dup(0);  // the lowest free descriptor: none at or above it may be opened
  close(probe);
  struct rlimit tight = saved;
  tight.rlim_cur = static_cast<rlim_t>(probe);
  setrlimit(RLIMIT_NOFILE, &tight);
  server->Service();
  setrlimit(RLIMIT_NOFILE, &saved);
  EXPECT_EQ(server->Fds().size(), 1u);  // the one connection; the listener is left out
  first.reset();
  server->Service();
  server->Service();  // the descriptor freed, the waiting connection is taken
  EXPECT_EQ(server->Fds().size(), 2u);
  EXPECT_EQ(Only<pm::Hello>(waiting->Read()).size(), 1u);
}

TEST_F(MonitorServer, GreetsThenSendsAFullFrameThenOnlyChanges) {
  server = Open();
  Publish();
  auto c = Connect();
  const std::vector<pm::Hello> hello = Only<pm::Hello>(c->Read());
  ASSERT_EQ(hello.size(), 1u);
  EXPECT_EQ(hello[0].node, 1);
  EXPECT_EQ(hello[0].pid, static_cast<uint32_t>(getpid()));
  EXPECT_EQ(hello[0].status, status);  // holds_keyboard false: a lister holds nothing

  Publish();
  EXPECT_TRUE(c->Read(20).empty());  // not attached: no frames
  c->Send(pm::Attach{});
  server->Service();
  screen.PutCell(2, 3, 'Q', 0x1E);
  screen.Locate(5, 6);
  Publish();
  std::vector<pm::Message> got = c->Read();
  ASSERT_EQ(got.size(), 2u);
  const pm::FullFrame* full = std::get_if<pm::FullFrame>(&got[0]);
  ASSERT_TRUE(full);
  EXPECT_EQ(full->cells, pm::CellsOf(screen));
  EXPECT_EQ(full->cursor, (pm::Cursor{5, 6, true}));
  pm::Status holding = status;
  holding.holds_keyboard = true;
  EXPECT_EQ(got[1], pm::Message{holding});

  screen.PutCell(25, 79, 'x', 0x70);
  screen.PutCell(25, 80, 'y', 0x70);
  screen.Beep();
  Publish();
  got = c->Read();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0],
            pm::Message(pm::CellRuns{{5, 6, true}, 1, {{25, 79, {{'x', 0x70}, {'y', 0x70}}}}}));

  Publish();
  EXPECT_TRUE(c->Read(20).empty());  // nothing changed, nothing sent
  status.idle_seconds = 4;
  holding.idle_seconds = 4;
  Publish();
  EXPECT_EQ(c->Read(), std::vector<pm::Message>{holding});
}

// A who's-online query costs the door one service: the greeting, with the status in it, and the
// connection closed in that same service, whether the query came with the connection or after
// the door had taken it. It never attaches, so no frame is ever made for it.
TEST_F(MonitorServer, AQueryIsAnsweredOnceWithTheStatusAndClosed) {
  server = Open();
  Publish();
  for (const bool query_first : {true, false}) {
    TestClient c(dir.path(), server->SocketName());
    const uint64_t before = server->Changes();
    if (query_first) c.Send(pm::Query{});
    server->Service();
    if (!query_first) {
      EXPECT_EQ(server->Fds().size(), 2u);  // an old lister's connection, until it says more
      c.Send(pm::Query{});
      server->Service();
    }
    EXPECT_EQ(server->Changes(), before + (query_first ? 1 : 2)) << query_first;
    EXPECT_EQ(server->Fds().size(), 1u) << query_first;  // only the listening socket is left
    EXPECT_EQ(server->Attached(), 0u);
    c.Send(pm::Attach{});  // too late: the door has closed it
    Publish();
    const std::vector<pm::Message> got = c.Read();
    ASSERT_EQ(got.size(), 1u) << query_first;
    const pm::Hello* hello = std::get_if<pm::Hello>(&got[0]);
    ASSERT_TRUE(hello);
    EXPECT_EQ(hello->status, status);
    EXPECT_TRUE(c.closed) << query_first;
    EXPECT_EQ(server->Attached(), 0u);
  }
}

TEST_F(MonitorServer, TheFirstToAttachHoldsTheKeysAndTheNextTakesThemOver) {
  server = Open();
  auto first = Attached();
  auto second = Attached();
  Publish();
  auto holds = [](TestClient& c) {
    std::vector<pm::Status> s = Only<pm::Status>(c.Read());
    return s.empty() ? -1 : s.back().holds_keyboard ? 1 : 0;
  };
  EXPECT_EQ(holds(*first), 1);
  EXPECT_EQ(holds(*second), 0);

  second->Send(pm::Key{"w"});
  first->Send(pm::Key{"a"});
  first->Send(pm::Key{kF5});  // a key F5 would start a shell where this sysop is not
  first->Send(pm::Key{std::string("\0\x49", 2)});
  server->Service();
  EXPECT_EQ(platform::KeyBytes(server->TakeKey()), "a");
  EXPECT_EQ(platform::KeyBytes(server->TakeKey()), std::string("\0\x49", 2));
  EXPECT_EQ(platform::KeyBytes(server->TakeKey()), "");

  first->Send(pm::Key{"z"});
  first->Send(pm::Detach{});
  server->Service();
  EXPECT_EQ(platform::KeyBytes(server->TakeKey()), "");  // the leaver's keys go with it
  EXPECT_EQ(server->Attached(), 1u);
  Publish();
  EXPECT_EQ(holds(*second), 1);
  second->Send(pm::Key{"b"});
  server->Service();
  EXPECT_EQ(platform::KeyBytes(server->TakeKey()), "b");
}

TEST_F(MonitorServer, TheShellRunsInTheMonitorUntilItEndsOrLeaves) {
  server = Open();
  auto watcher = Attached();
  watcher.reset();  // attached and gone: the next one holds the keys
  server->Service();
  auto holder = Attached();
  auto other = Attached();
  other->Send(pm::ShellStarted{});  // only the holder's shell counts
  server->Service();
  EXPECT_FALSE(server->ShellRunning());

  holder->Send(pm::ShellStarted{});
  server->Service();
  EXPECT_TRUE(server->ShellRunning());
  EXPECT_EQ(platform::KeyBytes(server->TakeKey()), kF5);  // the door's F5 then waits for it
  EXPECT_GE(server->ShellFd(), 0);
  holder->Send(pm::ShellEnded{});
  server->Service();
  EXPECT_FALSE(server->ShellRunning());

  holder->Send(pm::ShellStarted{});
  server->Service();
  EXPECT_TRUE(server->ShellRunning());
  holder.reset();  // the monitor went away during the shell: the door's wait ends
  server->Service();
  EXPECT_FALSE(server->ShellRunning());
  EXPECT_EQ(server->ShellFd(), -1);
}

TEST_F(MonitorServer, BadInputEndsThatMonitorOnly) {
  server = Open();
  auto good = Attached();
  const std::string bad[] = {"\x11\x03\x00\x00\x44\x44"s, "\x7F\x00\x00"s,
                             std::string("\x11\xFF\xFF", 3) + std::string(70000, 'k')};
  for (const std::string& bytes : bad) {
    auto c = Attached();
    c->SendBytes(bytes);
    server->Service();
    server->Service();
    c->Read();
    EXPECT_TRUE(c->closed) << bytes.size();
  }
  EXPECT_EQ(server->Attached(), 1u);
  good->Send(pm::Key{"k"});
  server->Service();
  EXPECT_EQ(platform::KeyBytes(server->TakeKey()), "k");
}

TEST_F(MonitorServer, AMonitorThatStopsReadingIsDroppedBehindThenGetsTheWholeScreen) {
  pm::ServerOptions options;
  options.send_limit = 8192;
  server = Open(options);
  auto stalled = Attached();
  auto reader = Attached();
  // Every cell changes every time: far more than the socket and the limit can hold.
  const int kScreens = 400;
  size_t sent_to_reader = 0;
  for (int i = 0; i < kScreens; ++i) {
    for (int r = 1; r <= 25; ++r)
      for (int c = 1; c <= 80; ++c) screen.PutCell(r, c, static_cast<uint8_t>('A' + i % 26), 7);
    Publish();
    for (const pm::Message& m : reader->Read(0)) sent_to_reader += m.index() == 1 || m.index() == 2;
  }
  EXPECT_EQ(sent_to_reader, static_cast<size_t>(kScreens));  // the other monitor misses nothing

  // The stalled one catches up: what was queued, then one whole screen as it is now.
  platform::LocalScreen model;
  auto apply = [&](const std::vector<pm::Message>& got) {
    size_t updates = 0;
    for (const pm::Message& m : got) {
      if (auto* f = std::get_if<pm::FullFrame>(&m)) {
        for (int k = 0; k < 2000; ++k)
          model.PutCell(k / 80 + 1, k % 80 + 1, f->cells[k].ch, f->cells[k].attr);
        ++updates;
      } else if (auto* u = std::get_if<pm::CellRuns>(&m)) {
        for (const pm::Run& run : u->runs)
          for (size_t k = 0; k < run.cells.size(); ++k)
            model.PutCell(run.row, run.column + static_cast<int>(k), run.cells[k].ch,
                          run.cells[k].attr);
        ++updates;
      }
    }
    return updates;
  };
  size_t received = apply(stalled->Read());
  EXPECT_LT(received, static_cast<size_t>(kScreens));  // updates were dropped
  for (int i = 0; i < 3; ++i) {
    Publish();
    received += apply(stalled->Read());
  }
  EXPECT_FALSE(stalled->decoder.Failed());
  EXPECT_EQ(pm::CellsOf(model), pm::CellsOf(screen));
}

// F5 at the door waits for the monitor's shell while one runs, else runs the local one.
TEST_F(MonitorServer, TheDoorsShellIsTheMonitorsWhileItRunsOne) {
  fakes::FakeClock clock;
  fakes::FakeShell local(clock);
  local.available = false;  // a door with no terminal of its own
  pm::SysopShell alone(local, nullptr);
  EXPECT_FALSE(alone.Available());

  server = Open();
  pm::SysopShell shell(local, server.get());
  auto holder = Attached();
  EXPECT_FALSE(shell.Available());
  holder->Send(pm::ShellStarted{});
  server->Service();
  ASSERT_TRUE(shell.Available());
  ASSERT_TRUE(shell.Start());
  EXPECT_EQ(local.runs, 0);
  EXPECT_EQ(shell.Fd(), server->ShellFd());
  EXPECT_TRUE(shell.Running());
  holder->Send(pm::ShellEnded{});
  EXPECT_FALSE(shell.Running());  // it reads the monitor itself while the door waits

  holder->Send(pm::ShellStarted{});
  server->Service();
  ASSERT_TRUE(shell.Start());
  shell.HangUp();  // the caller hung up: the door stops waiting, the sysop's shell goes on
  EXPECT_EQ(local.hangups, 0);
  EXPECT_FALSE(shell.Running());
  holder.reset();  // and a monitor that goes away during its shell ends the door's wait
  server->Service();
  EXPECT_FALSE(server->ShellRunning());

  local.available = true;
  ASSERT_TRUE(shell.Start());  // no monitor shell: the local one
  EXPECT_EQ(local.runs, 1);
}

// The monitor's shell runs from its ShellStarted on, so its F5 is not a key the door may pass
// over: a caller's Enter read in the same pass ends the input before the sysop key is seen.
// The F5 comes again, after the keys queued before it, until the door's F5 joins the shell.
TEST_F(MonitorServer, AMonitorsShellIsOfferedUntilTheDoorsF5TakesIt) {
  fakes::FakeClock clock;
  fakes::FakeShell local(clock);
  local.available = false;
  server = Open();
  pm::SysopShell shell(local, server.get());
  auto holder = Attached();
  for (int run = 1; run <= 2; ++run) {
    holder->Send(pm::Key{"a"});
    holder->Send(pm::ShellStarted{});
    server->Service();
    EXPECT_EQ(platform::KeyBytes(server->TakeKey()), "a") << run;
    EXPECT_EQ(platform::KeyBytes(server->TakeKey()), kF5)
        << run;  // passed over by the input it ended
    EXPECT_EQ(platform::KeyBytes(server->TakeKey()), kF5) << run;
    ASSERT_TRUE(shell.Start()) << run;
    EXPECT_EQ(platform::KeyBytes(server->TakeKey()), "")
        << run;  // the door waits for that shell now
    EXPECT_TRUE(shell.Running()) << run;
    holder->Send(pm::ShellEnded{});
    EXPECT_FALSE(shell.Running()) << run;
    EXPECT_EQ(platform::KeyBytes(server->TakeKey()), "") << run;
  }
  // A monitor that leaves before the door took its shell leaves no F5 behind.
  holder->Send(pm::ShellStarted{});
  server->Service();
  holder.reset();
  server->Service();
  EXPECT_EQ(platform::KeyBytes(server->TakeKey()), "");
}

}  // namespace
