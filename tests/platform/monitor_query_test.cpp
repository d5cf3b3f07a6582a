// Who's online over real sockets: the nodes of a folder asked at once, each answering once.
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <latch>
#include <optional>
#include <thread>

#include "lintel/monitor/online.h"
#include "lintel/monitor/publish.h"
#include "platform/monitor/query.h"
#include "platform/monitor/server.h"
#include "support/door_harness.h"
#include "support/stale_socket.h"

namespace {

namespace pm = platform::monitor;
namespace fs = std::filesystem;

// A door's monitor server, served by a thread of its own as a door's waits serve it, so this
// process can ask it. It counts the services that found something (the door's wakes).
class ServedNode {
 public:
  ServedNode(const fs::path& dir, int node, pid_t pid, pm::Status status,
             size_t max_clients = pm::ServerOptions{}.max_clients) {
    pm::ServerOptions options;
    options.work_dir = dir;
    options.node = node;
    options.pid = pid;
    options.max_clients = max_clients;
    std::string why;
    server_ = pm::Server::Open(options, why);
    EXPECT_TRUE(server_) << why;
    publisher_.emplace(*server_);
    publisher_->Publish(screen_, status);
    EXPECT_EQ(pipe(stop_), 0);
    thread_ = std::thread([this] { Serve(); });
  }
  ~ServedNode() { Stop(); }
  // Ends the serving; what the server saw can be read after this.
  void Stop() {
    if (!thread_.joinable()) return;
    const char c = 0;
    EXPECT_EQ(write(stop_[1], &c, 1), 1);
    thread_.join();
    close(stop_[0]);
    close(stop_[1]);
  }
  pm::Server& server() { return *server_; }

 private:
  void Serve() {
    for (;;) {
      std::vector<struct pollfd> p{{stop_[0], POLLIN, 0}};
      for (int fd : server_->Fds()) p.push_back({fd, POLLIN, 0});
      poll(p.data(), p.size(), -1);
      if (p[0].revents) return;
      server_->Service();
    }
  }
  platform::LocalScreen screen_;
  std::unique_ptr<pm::Server> server_;
  std::optional<lintel::MonitorPublisher> publisher_;
  int stop_[2] = {-1, -1};
  std::thread thread_;
};

// Long enough for a loaded machine: a node that is served answers at once, so a test waits
// this long only when it is failing.
constexpr int kLiveDeadlineMs = 30'000;

// A pid no process can have: past the kernel's largest.
pid_t DeadPid() {
  long max = 4'194'304;  // the most pid_max may be
  std::ifstream in("/proc/sys/kernel/pid_max");
  in >> max;
  return static_cast<pid_t>(max + 1);
}

struct MonitorQuery : ::testing::Test {
  fakes::TempDir dir;
  pm::Status jane{"JANE CALLER", 42, 8, "main menu", 75, false};
  pm::Status john{"JOHN DOE", 17, 43, "diagnosis", 2, false};

  pm::NodeFolder& Folder() {
    int err = 0;
    EXPECT_EQ(folder_.Open(dir.path(), err), pm::NodeFolder::Error::None) << err;
    return folder_;
  }

 private:
  pm::NodeFolder folder_;
};

TEST_F(MonitorQuery, EveryNodeAnswersOnceAndNoneIsAttached) {
  ServedNode one(dir.path(), 1, 111111, jane);
  ServedNode two(dir.path(), 2, 222222, john);
  pm::AskOptions ask;
  ask.timeout_ms = kLiveDeadlineMs;
  std::vector<pm::NodeReply> replies = pm::AskNodes(Folder(), ask);
  ASSERT_EQ(replies.size(), 2u);
  EXPECT_EQ(replies[0].answer, pm::Answer::Live) << replies[0].error;
  EXPECT_EQ(replies[0].hello, (pm::Hello{1, 111111, jane}));
  EXPECT_EQ(replies[1].answer, pm::Answer::Live) << replies[1].error;
  EXPECT_EQ(replies[1].hello, (pm::Hello{2, 222222, john}));
  for (const pm::NodeReply& r : replies) EXPECT_LT(r.connection.Get(), 0);  // closed
  one.Stop();
  two.Stop();
  // The query woke the door once at most (twice when it came just after the door took the
  // connection), and left nothing behind: no monitor attached, no connection to wake it.
  EXPECT_LE(one.server().Changes(), 2u);
  EXPECT_EQ(one.server().Attached(), 0u);
  EXPECT_EQ(one.server().Fds().size(), 1u);
  EXPECT_EQ(two.server().Fds().size(), 1u);

  // Kept for attaching: the connection stays, and only the node asked for is connected.
  ServedNode three(dir.path(), 3, 333333, john);
  pm::AskOptions keep;
  keep.keep = true;
  keep.node = 3;
  keep.timeout_ms = kLiveDeadlineMs;
  replies = pm::AskNodes(Folder(), keep);
  ASSERT_EQ(replies.size(), 1u);
  EXPECT_EQ(replies[0].answer, pm::Answer::Live);
  EXPECT_GE(replies[0].connection.Get(), 0);
}

TEST_F(MonitorQuery, StaleSilentAndOwnSocketsAreToldApart) {
  fs::create_directory(dir.path() / "monitor");
  fs::permissions(dir.path() / "monitor", fs::perms::owner_all);
  ServedNode live(dir.path(), 1, 111111, jane);
  // This process's own socket, and two left by killed doors: one whose pid is gone, one whose
  // pid is alive (the test's parent), as a door's socket looks a moment before it listens.
  fakes::LeaveStaleSocket(dir.path() / "monitor" / ("node3." + std::to_string(getpid()) + ".sock"));
  const fs::path gone = dir.path() / "monitor" / ("node4." + std::to_string(DeadPid()) + ".sock");
  const fs::path starting =
      dir.path() / "monitor" / ("node5." + std::to_string(getppid()) + ".sock");
  fakes::LeaveStaleSocket(gone);
  fakes::LeaveStaleSocket(starting);

  // None of these waits: the live node answers at once, the others settle on connecting.
  std::vector<pm::NodeReply> replies = pm::AskDoorFolder(dir.path(), kLiveDeadlineMs);
  ASSERT_EQ(replies.size(), 4u);
  struct Expect {
    int node;
    pm::Answer answer;
    bool kept;  // the socket is still there
  } expect[] = {{1, pm::Answer::Live, true},
                {3, pm::Answer::Own, true},
                {4, pm::Answer::Stale, false},
                {5, pm::Answer::Stale, true}};
  for (size_t i = 0; i < replies.size(); ++i) {
    EXPECT_EQ(replies[i].id.node, expect[i].node);
    EXPECT_EQ(replies[i].answer, expect[i].answer) << expect[i].node << replies[i].error;
    EXPECT_EQ(fs::exists(fs::symlink_status(dir.path() / "monitor" / replies[i].socket)),
              expect[i].kept)
        << expect[i].node;
  }

  // A door that is busy: it listens but does not take the connection before the deadline,
  // which is short here since nothing will answer.
  pm::ServerOptions busy_options;
  busy_options.work_dir = dir.path();
  busy_options.node = 2;
  busy_options.pid = 222222;
  std::string why;
  auto busy = pm::Server::Open(busy_options, why);
  ASSERT_TRUE(busy) << why;
  pm::AskOptions silent;
  silent.timeout_ms = 100;
  silent.node = 2;
  silent.remove_stale_only_when_gone = true;
  replies = pm::AskNodes(Folder(), silent);
  ASSERT_EQ(replies.size(), 1u);
  EXPECT_EQ(replies[0].answer, pm::Answer::Silent);
  EXPECT_EQ(replies[0].error, "the door does not answer");
  EXPECT_TRUE(fs::exists(fs::symlink_status(dir.path() / "monitor" / replies[0].socket)));

  // curalex-monitor removes every socket nothing listens on.
  pm::AskOptions monitor;
  monitor.timeout_ms = 0;
  replies = pm::AskNodes(Folder(), monitor);
  EXPECT_FALSE(fs::exists(fs::symlink_status(starting)));
}

// Two doors asking the folder at the same moment: each serves its own socket while it waits,
// so each is answered by the other at once instead of both waiting out the deadline.
TEST_F(MonitorQuery, TwoDoorsAskingAtOnceSeeEachOther) {
  struct Asker {
    int node;
    pid_t pid;
    pm::Status status;
    std::unique_ptr<pm::Server> server;
    std::optional<lintel::MonitorPublisher> publisher;
    std::vector<pm::NodeReply> replies;
  };
  Asker askers[2] = {{1, 111111, jane, nullptr, {}, {}}, {2, 222222, john, nullptr, {}, {}}};
  platform::LocalScreen screen;
  for (Asker& a : askers) {
    pm::ServerOptions options;
    options.work_dir = dir.path();
    options.node = a.node;
    options.pid = a.pid;
    std::string why;
    a.server = pm::Server::Open(options, why);
    ASSERT_TRUE(a.server) << why;
    a.publisher.emplace(*a.server);
    a.publisher->Publish(screen, a.status);
  }
  // Both start asking together; each waits serving its own server, and goes on
  // serving it, as a door's input wait would, until both have their answers.
  std::latch connected(2), answered(2);
  int stop[2] = {-1, -1};
  ASSERT_EQ(pipe(stop), 0);
  std::vector<std::thread> threads;
  for (Asker& a : askers) {
    threads.emplace_back([&] {
      pm::NodeFolder folder;
      int err = 0;
      EXPECT_EQ(folder.Open(dir.path(), err), pm::NodeFolder::Error::None) << err;
      connected.arrive_and_wait();
      pm::AskOptions options;
      options.timeout_ms = 30'000;  // a node that serves answers at once: this is never reached
      options.serve = a.server.get();
      a.replies = pm::AskNodes(folder, options);
      answered.count_down();
      for (;;) {
        std::vector<struct pollfd> p{{stop[0], POLLIN, 0}};
        for (int fd : a.server->Fds()) p.push_back({fd, POLLIN, 0});
        poll(p.data(), p.size(), -1);
        if (p[0].revents) return;
        a.server->Service();
      }
    });
  }
  answered.wait();
  const char c = 0;
  EXPECT_EQ(write(stop[1], &c, 1), 1);
  for (std::thread& t : threads) t.join();
  close(stop[0]);
  close(stop[1]);
  for (const Asker& a : askers) {
    ASSERT_EQ(a.replies.size(), 2u) << a.node;
    for (size_t i = 0; i < 2; ++i) {
      EXPECT_EQ(a.replies[i].answer, pm::Answer::Live) << a.node << ": " << a.replies[i].error;
      EXPECT_EQ(a.replies[i].hello,
                (pm::Hello{static_cast<uint16_t>(askers[i].node),
                           static_cast<uint32_t>(askers[i].pid), askers[i].status}));
    }
  }
}

// A node that has all the connections it takes closes a lister's without a greeting: who's
// online still lists it, busy.
TEST_F(MonitorQuery, ANodeWithAllItsMonitorsIsListedBusy) {
  ServedNode full(dir.path(), 1, 111111, jane, /*max_clients=*/1);
  pm::AskOptions keep;
  keep.keep = true;
  keep.timeout_ms = 30'000;  // a served node answers at once: this is never reached
  const std::vector<pm::NodeReply> watching = pm::AskNodes(Folder(), keep);
  ASSERT_EQ(watching.size(), 1u);
  ASSERT_EQ(watching[0].answer, pm::Answer::Live) << watching[0].error;

  const std::vector<pm::NodeReply> replies = pm::AskDoorFolder(dir.path(), 30'000);
  ASSERT_EQ(replies.size(), 1u);
  EXPECT_EQ(replies[0].answer, pm::Answer::Refused) << replies[0].error;
  const std::vector<lintel::OnlineNode> nodes = lintel::OnlineNodes(replies, std::nullopt);
  ASSERT_EQ(nodes.size(), 1u);
  EXPECT_EQ(nodes[0].node, 1);
  EXPECT_EQ(nodes[0].pid, 111111);
  EXPECT_FALSE(nodes[0].answered);
}

TEST_F(MonitorQuery, AFolderWithoutMonitorsIsAnEmptyList) {
  EXPECT_TRUE(pm::AskDoorFolder(dir.path(), 100).empty());
  EXPECT_TRUE(pm::AskDoorFolder(dir.path() / "no such folder", 100).empty());
  fakes::WriteFile(dir.path() / "monitor", "not a folder");
  EXPECT_TRUE(pm::AskDoorFolder(dir.path(), 100).empty());
}

}  // namespace
