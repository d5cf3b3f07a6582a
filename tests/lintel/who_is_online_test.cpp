// Who's online as the door answers it, over a fake of the sockets' answers: which nodes are
// listed, the door's own from its own status, and no control byte of another node's text.
#include <gtest/gtest.h>

#include "lintel/door.h"
#include "lintel/monitor/online.h"
#include "lintel/online.h"
#include "platform/platform.h"
#include "support/door_harness.h"
#include "support/fake_monitor.h"

namespace {

namespace pm = platform::monitor;

pm::NodeReply Reply(int node, long pid, pm::Answer answer, pm::Status status = {}) {
  pm::NodeReply r;
  r.socket = pm::SocketName(node, static_cast<pid_t>(pid));
  r.id = {node, static_cast<pid_t>(pid)};
  r.answer = answer;
  r.hello = {static_cast<uint16_t>(node), static_cast<uint32_t>(pid), status};
  return r;
}

TEST(OnlineNodes, RunningNodesOnlyTheirTextWithoutControls) {
  std::vector<pm::NodeReply> replies;
  replies.push_back(
      Reply(1, 101, pm::Answer::Live,
            {"JANE\x1b[2J\x9b CALLER", 42, 8, "main\x07\x85\x9f menu\x7f", 75, true}));
  replies.push_back(Reply(2, 102, pm::Answer::Own));
  replies.push_back(Reply(3, 103, pm::Answer::Silent));
  // Closed without a greeting (the node has all the monitors it takes): running, busy.
  replies.push_back(Reply(4, 105, pm::Answer::Refused));
  for (pm::Answer gone : {pm::Answer::Stale, pm::Answer::Denied, pm::Answer::Failed})
    replies.push_back(Reply(4, 104, gone));
  const pm::Status own{"JOHN DOE", 17, 43, "diagnosis", 2, false};

  const std::vector<lintel::OnlineNode> nodes = lintel::OnlineNodes(replies, own);
  ASSERT_EQ(nodes.size(), 4u);
  struct Expect {
    int node;
    long pid;
    bool self, answered;
    std::string caller, activity;
    int left, on;
    uint32_t idle;
  } expect[] = {{1, 101, false, true, "JANE[2J CALLER", "main menu", 42, 8, 75},
                {2, 102, true, true, "JOHN DOE", "diagnosis", 17, 43, 2},
                {3, 103, false, false, "", "", 0, 0, 0},
                {4, 105, false, false, "", "", 0, 0, 0}};
  for (size_t i = 0; i < nodes.size(); ++i) {
    const lintel::OnlineNode& n = nodes[i];
    const Expect& e = expect[i];
    EXPECT_EQ(
        std::tie(n.node, n.pid, n.self, n.answered, n.caller, n.activity, n.minutes_left,
                 n.minutes_on, n.idle_seconds),
        std::tie(e.node, e.pid, e.self, e.answered, e.caller, e.activity, e.left, e.on, e.idle))
        << i;
  }
  // Asked by a program that is not the door: its own socket is there, its status unknown.
  const std::vector<lintel::OnlineNode> outside = lintel::OnlineNodes(replies, std::nullopt);
  ASSERT_EQ(outside.size(), 4u);
  EXPECT_TRUE(outside[1].self);
  EXPECT_FALSE(outside[1].answered);
}

// A platform that names no way of asking (every platform but RunDoor's) has no other node on:
// a door on fakes never touches the real folder's sockets nor real time.
TEST(WhoIsOnline, APlatformWithoutALookUpFindsNoOtherNode) {
  fakes::DoorHarness h("LOCAL");
  EXPECT_FALSE(h.platform.ask_nodes);
  h.door.StartDoor();
  const int64_t before = h.clock.ms();
  EXPECT_TRUE(h.door.WhoIsOnline(h.dir.path(), 150).empty());
  EXPECT_EQ(h.clock.ms(), before);
}

// The door asks its platform for the folder's answers, within the time it was given, and tells
// of itself as it stands: the caller, the minutes and what it is showing.
TEST(WhoIsOnline, TheDoorAsksItsFolderAndTellsOfItself) {
  fakes::DoorHarness h("LOCAL");
  fakes::FakeMonitor monitor;
  h.platform.open_monitor = [&](int, std::string&) { return &monitor; };
  std::vector<std::pair<std::filesystem::path, int>> asked;
  h.platform.ask_nodes = [&](const std::filesystem::path& dir, int timeout_ms) {
    asked.emplace_back(dir, timeout_ms);
    std::vector<pm::NodeReply> replies;
    replies.push_back(Reply(h.s().NodeNumber, 4242, pm::Answer::Own));
    replies.push_back(Reply(9, 99, pm::Answer::Live, {"OTHER CALLER", 5, 6, "browsing", 7, false}));
    return replies;
  };
  h.door.StartDoor();
  h.door.SetActivity("the wall");
  const std::vector<lintel::OnlineNode> nodes = h.door.WhoIsOnline(h.dir.path(), 150);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], std::make_pair(h.dir.path(), 150));
  ASSERT_EQ(nodes.size(), 2u);
  EXPECT_TRUE(nodes[0].self);
  EXPECT_EQ(nodes[0].caller, h.s().UserName);
  EXPECT_EQ(nodes[0].activity, "the wall");
  EXPECT_EQ(nodes[0].minutes_left, h.s().TimeLeft);
  EXPECT_EQ(nodes[1].caller, "OTHER CALLER");
  EXPECT_FALSE(nodes[1].self);
}

}  // namespace
