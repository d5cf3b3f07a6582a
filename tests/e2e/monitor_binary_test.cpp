// The built curalex-monitor against a node served by the door's monitor server in this test.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <mutex>
#include <thread>

#include "e2e/child_process.h"
#include "lintel/monitor/publish.h"
#include "platform/monitor/server.h"
#include "support/door_harness.h"
#include "support/stale_socket.h"

namespace {

namespace pm = platform::monitor;
namespace fs = std::filesystem;
using e2e::Child;
using std::chrono::milliseconds;
const std::string kF5("\0\x3F", 2);
const std::string kPgUp("\0\x49", 2);
// The prompt of the monitor's shell: once it shows, the shell reads what is typed.
constexpr const char* kShellPrompt = "MONITOR-SHELL$ ";

// A node as a door would serve it: its screen, its status, the keys that reach it.
class Node {
 public:
  explicit Node(const fs::path& dir, pm::ServerOptions options = {},
                pm::Status status = {"JANE CALLER", 42, 8, "main menu", 75, false}) {
    options.work_dir = dir;
    std::string why;
    server_ = pm::Server::Open(options, why);
    EXPECT_TRUE(server_) << why;
    if (server_) publisher_ = std::make_unique<lintel::MonitorPublisher>(*server_);
    screen_.WriteConsole("\x1b[1;1HHello from node one");
    screen_.PutCell(25, 1, 'J', 0x70);
    status_ = std::move(status);
    if (publisher_) publisher_->Publish(screen_, status_);
    thread_ = std::thread([this] { Run(); });
  }
  ~Node() { Stop(); }
  // Ends the node, as a call that ends.
  void Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    publisher_.reset();
    server_.reset();
  }
  template <class F>
  void Change(F f) {
    std::lock_guard<std::mutex> lock(mutex_);
    f(screen_);
  }
  // Waits for a key to arrive; the keys that came before it go to `before` when given.
  bool WaitKey(const std::string& key, std::vector<std::string>* before = nullptr,
               milliseconds limit = milliseconds(10000)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
      {
        std::lock_guard<std::mutex> lock(mutex_);
        for (size_t i = 0; i < keys_.size(); ++i) {
          if (keys_[i] != key) continue;
          if (before) before->assign(keys_.begin(), keys_.begin() + static_cast<long>(i));
          keys_.erase(keys_.begin(), keys_.begin() + static_cast<long>(i) + 1);
          return true;
        }
      }
      std::this_thread::sleep_for(milliseconds(10));
    }
    return false;
  }
  std::vector<std::string> Keys() {
    std::lock_guard<std::mutex> lock(mutex_);
    return keys_;
  }
  bool WaitShell(bool running, milliseconds limit = milliseconds(10000)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
      {
        std::lock_guard<std::mutex> lock(mutex_);
        if (server_->ShellRunning() == running) return true;
      }
      std::this_thread::sleep_for(milliseconds(10));
    }
    return false;
  }
  const fs::path Socket(const fs::path& dir) {
    std::lock_guard<std::mutex> lock(mutex_);
    return dir / "monitor" / server_->SocketName();
  }

 private:
  // The door's wait: the server's descriptors in the poll, serviced when readable.
  void Run() {
    while (!stop_) {
      std::vector<struct pollfd> p;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        for (int fd : server_->Fds()) p.push_back({fd, POLLIN, 0});
      }
      poll(p.data(), p.size(), 20);
      std::lock_guard<std::mutex> lock(mutex_);
      server_->Service();
      for (platform::Key k = server_->TakeKey(); !k.empty(); k = server_->TakeKey()) {
        keys_.push_back(platform::KeyBytes(k));  // as the monitor's wire carried it
        if (k == platform::Key::F5)
          server_->JoinShell();  // as the door's F5 waits for the monitor's shell
      }
      publisher_->Publish(screen_, status_);
    }
  }
  std::unique_ptr<pm::Server> server_;
  std::unique_ptr<lintel::MonitorPublisher> publisher_;  // what the monitors are shown
  std::mutex mutex_;
  platform::LocalScreen screen_;
  pm::Status status_;
  std::vector<std::string> keys_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

Child Monitor(const fs::path& dir, std::vector<std::string> args, int rows = 25,
              Child::Kind kind = Child::Kind::Pty, e2e::RunAs user = {},
              const std::string& binary = CURALEX_MONITOR_BINARY) {
  args.insert(args.begin(), binary);
  return Child(kind, dir.string(), args,
               {"SHELL=/bin/sh", "PS1=" + std::string(kShellPrompt), "TERM=xterm"}, rows, 80,
               nullptr, user);
}

const struct passwd* Nobody() { return getpwnam("nobody"); }

TEST(MonitorBinary, ListsTheLiveNodesAndRemovesStaleSockets) {
  fakes::TempDir dir;
  Node node(dir.path());
  // A door killed before it could remove its socket.
  const fs::path stale = dir.path() / "monitor" / "node4.999999.sock";
  fakes::LeaveStaleSocket(stale);
  Child list = Monitor("/", {"-C", dir.path().string()}, 25, Child::Kind::Daemon);
  EXPECT_EQ(list.Wait(), 0) << list.error_output();
  EXPECT_EQ(list.output(),
            "Node  Caller                   Left    On  Showing           Idle\n"
            "   1  JANE CALLER                42     8  main menu         1:15\n");
  EXPECT_NE(list.error_output().find("node 4 (node4.999999.sock): the door is gone"),
            std::string::npos)
      << list.error_output();
  EXPECT_FALSE(fs::exists(fs::symlink_status(stale)));

  node.Stop();
  Child none = Monitor(dir.path(), {}, 25, Child::Kind::Daemon);
  EXPECT_EQ(none.Wait(), 0);
  EXPECT_NE(none.output().find("No node is running"), std::string::npos) << none.output();
  Child nowhere = Monitor(dir.path() / "monitor", {}, 25, Child::Kind::Daemon);
  EXPECT_EQ(nowhere.Wait(), 1);
  EXPECT_NE(nowhere.error_output().find("give the door's folder with -C DIR"), std::string::npos);
}

// A caller's name comes from the drop file, and from the caller before it: its control bytes
// (a clipboard write, a window title, a raw CSI) reach the sysop's terminal only made visible.
TEST(MonitorBinary, TheListingShowsControlBytesAsText) {
  fakes::TempDir dir;
  Node node(dir.path(), {},
            {"X\x1b]52;c;QQ==\x07\x9b", 42, 8, "\x1b]0;t\x07menu\x1b[2J", 75, false});
  Child list = Monitor(dir.path(), {}, 25, Child::Kind::Daemon);
  EXPECT_EQ(list.Wait(), 0) << list.error_output();
  EXPECT_EQ(list.output(),
            "Node  Caller                   Left    On  Showing           Idle\n"
            "   1  X^[]52;c;QQ==^G\xc2\xa2           42     8  ^[]0;t^Gmenu^[[2  1:15\n");
}

// What answers in a folder another user made may be anyone's program: the monitor trusts only
// its own user's folder and sockets, or root's.
TEST(MonitorBinary, AnotherUsersFolderOrSocketIsNotTrusted) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to hand the folder to another user";
  fakes::TempDir dir;
  Node node(dir.path());
  ASSERT_EQ(chown(node.Socket(dir.path()).c_str(), 12345, 12345), 0);
  Child socket = Monitor(dir.path(), {}, 25, Child::Kind::Daemon);
  EXPECT_EQ(socket.Wait(), 1);
  EXPECT_EQ(socket.output().find("JANE"), std::string::npos);
  EXPECT_NE(socket.error_output().find("the socket belongs to another user"), std::string::npos)
      << socket.error_output();

  ASSERT_EQ(chown((dir.path() / "monitor").c_str(), 12345, 12345), 0);
  Child folder = Monitor(dir.path(), {}, 25, Child::Kind::Daemon);
  EXPECT_EQ(folder.Wait(), 1);
  EXPECT_NE(folder.error_output().find("monitor belongs to another user"), std::string::npos)
      << folder.error_output();
}

TEST(MonitorBinary, ShowsTheNodeTakesKeysAndDetaches) {
  fakes::TempDir dir;
  Node node(dir.path());
  Child m = Monitor(dir.path(), {"1"});
  ASSERT_TRUE(m.WaitFor("Hello from node one"));
  ASSERT_TRUE(m.WaitFor("\x1b[25;1H\x1b[0;30;47mJ"));  // the status row, black on light grey
  m.ClearOutput();
  node.Change([](platform::LocalScreen& s) { s.WriteConsole("\x1b[10;20HFive-more-minutes"); });
  ASSERT_TRUE(m.WaitFor("Five-more-minutes")) << m.output();
  EXPECT_EQ(m.output().find("Hello from node one"), std::string::npos);  // only what changed

  m.Send("\x1b[5~");  // PgUp
  EXPECT_TRUE(node.WaitKey(kPgUp));
  m.Send("\x1b[21~x\r");  // F10, then what the sysop types in the chat
  EXPECT_TRUE(node.WaitKey(std::string("\0\x44", 2)));
  EXPECT_TRUE(node.WaitKey("x"));
  EXPECT_TRUE(node.WaitKey("\r"));
  m.Send("\x1bx");  // Alt-X
  EXPECT_TRUE(node.WaitKey(std::string("\0\x2D", 2)));
  m.Send("\x1b");  // a lone Esc is the Esc key
  EXPECT_TRUE(node.WaitKey("\x1b"));
  // Ctrl-@ (a NUL) is no key: nothing reaches the node, and the monitor stays attached.
  m.Send(std::string(1, '\0'));
  m.Send("n");
  std::vector<std::string> before_n;
  EXPECT_TRUE(node.WaitKey("n", &before_n));
  EXPECT_EQ(before_n, std::vector<std::string>{});

  m.Send("\x1d");  // Ctrl-]
  EXPECT_EQ(m.Wait(), 0);
  EXPECT_NE(m.output().find("\x1b[?1049l"), std::string::npos);  // the terminal put back
  EXPECT_NE(m.output().find("Detached from node 1; the call goes on."), std::string::npos);
  EXPECT_TRUE(node.Keys().empty());
}

TEST(MonitorBinary, TheFirstHoldsTheKeysOthersWatchUntilItLeaves) {
  fakes::TempDir dir;
  Node node(dir.path());
  Child first = Monitor(dir.path(), {"1"});
  ASSERT_TRUE(first.WaitFor("Hello from node one"));
  Child second = Monitor(dir.path(), {"1"});
  ASSERT_TRUE(second.WaitFor("Watching only: another monitor has the keys"));
  second.Send("w");
  first.Send("f");
  std::vector<std::string> before;
  EXPECT_TRUE(node.WaitKey("f", &before));
  EXPECT_EQ(before, std::vector<std::string>{});  // the watcher's "w" went nowhere
  second.ClearOutput();
  first.Send("\x1d");
  EXPECT_EQ(first.Wait(), 0);
  EXPECT_EQ(first.output().find("Watching only"), std::string::npos);
  // Told it now holds the keys, the second draws the node again in full, without the notice;
  // until then its keys still go nowhere.
  ASSERT_TRUE(second.WaitFor("Hello from node one")) << "the keys never passed to the second";
  second.Send("s");
  EXPECT_TRUE(node.WaitKey("s", &before));
  EXPECT_EQ(before, std::vector<std::string>{});
  EXPECT_EQ(node.Keys(), std::vector<std::string>{});  // the watcher's "w" went nowhere
}

TEST(MonitorBinary, F5RunsTheShellHereWhileTheNodeWaits) {
  fakes::TempDir dir;
  Node node(dir.path());
  Child m = Monitor(dir.path(), {"1"});
  ASSERT_TRUE(m.WaitFor("Hello from node one"));
  m.Send("\x1b[15~");  // F5
  ASSERT_TRUE(node.WaitShell(true));
  EXPECT_TRUE(node.WaitKey(kF5));  // the door's own F5 then waits for the shell
  ASSERT_TRUE(m.WaitFor(kShellPrompt)) << m.output();
  m.Send("echo in-the-shell-$((6*7))\r");
  ASSERT_TRUE(m.WaitFor("in-the-shell-42"));
  m.ClearOutput();
  m.Send("exit\r");
  ASSERT_TRUE(node.WaitShell(false));
  ASSERT_TRUE(m.WaitFor("Hello from node one"));  // drawn again in full
  m.Send("\x1d");
  EXPECT_EQ(m.Wait(), 0);
}

TEST(MonitorBinary, SmallTerminalSignalsAndTheEndOfTheCall) {
  fakes::TempDir dir;
  Node node(dir.path());
  Child small = Monitor(dir.path(), {"1"}, 20);
  ASSERT_TRUE(small.WaitFor("needs a terminal of at least 80 x 25; this one is 80 x 20"));
  small.Resize(25, 80);
  ASSERT_TRUE(small.WaitFor("Hello from node one"));
  small.Signal(SIGTERM);
  EXPECT_EQ(small.Wait(), 0);
  EXPECT_NE(small.output().find("\x1b[?1049l"), std::string::npos);

  Child m = Monitor(dir.path(), {"1"});
  ASSERT_TRUE(m.WaitFor("Hello from node one"));
  node.Stop();
  EXPECT_EQ(m.Wait(), 0);
  EXPECT_NE(m.output().find("The call on node 1 has ended."), std::string::npos);
  EXPECT_NE(m.output().find("\x1b[?1049l"), std::string::npos);
}

TEST(MonitorBinary, AnotherUserIsKeptOutAndToldWhy) {
  if (geteuid() != 0 || !Nobody()) GTEST_SKIP() << "needs root and the user nobody";
  fakes::TempDir dir, bin;
  const std::string binary = (bin.path() / "curalex-monitor").string();
  fs::copy_file(CURALEX_MONITOR_BINARY, binary);
  chmod(bin.path().c_str(), 0755);
  chmod(dir.path().c_str(), 0755);
  Node node(dir.path());
  const e2e::RunAs nobody{static_cast<int>(Nobody()->pw_uid), static_cast<int>(Nobody()->pw_gid)};

  Child denied = Monitor(dir.path(), {"1"}, 25, Child::Kind::Daemon, nobody, binary);
  EXPECT_EQ(denied.Wait(), 1);
  EXPECT_NE(denied.error_output().find("permission denied. The doors here run as another user: "
                                       "run curalex-monitor as that user"),
            std::string::npos)
      << denied.error_output();

  // With the permissions loosened the socket is reached, and the door's own check refuses.
  chmod((dir.path() / "monitor").c_str(), 0755);
  chmod(node.Socket(dir.path()).c_str(), 0666);
  Child refused = Monitor(dir.path(), {"1"}, 25, Child::Kind::Daemon, nobody, binary);
  EXPECT_EQ(refused.Wait(), 1);
  EXPECT_NE(refused.error_output().find("the door refused the connection: only its own user and "
                                        "root may watch it"),
            std::string::npos)
      << refused.error_output();
  EXPECT_NE(refused.error_output().find("no running node 1"), std::string::npos);
}

}  // namespace
