// The sysop's interrupt of a stalled send: a fake keyboard and a real monitor server.
#include "platform/sysop_interrupt.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/monitor/socket.h"
#include "support/door_harness.h"

namespace {

namespace pm = platform::monitor;
const std::string kF8("\0\x42", 2);

// A keyboard that holds the keys it is given and says which key it was asked about.
struct HeldKeys : platform::LocalKeyboard {
  platform::Key ReadKey() override { return {}; }
  int Fd() const override { return fd; }
  bool Holds(platform::Key key) override {
    asked.push_back(platform::KeyBytes(key));
    for (const std::string& k : held)
      if (k == asked.back()) return true;
    return false;
  }
  int fd = -1;
  std::vector<std::string> held;
  std::vector<std::string> asked;
};

int NoSignal() { return 0; }
int Sigterm() { return 15; }

// A monitor's end of a connection to the server's socket.
struct Monitor {
  int fd = -1;
  Monitor(const fakes::TempDir& dir, const pm::Server& server) {
    const int folder = open((dir.path() / pm::kFolder).c_str(), O_RDONLY | O_DIRECTORY);
    int err = 0;
    pm::ConnectSocket(folder, dir.path() / pm::kFolder, server.SocketName(), fd, err);
    close(folder);
  }
  ~Monitor() { close(fd); }
  void Send(const pm::Message& m) {
    const std::string bytes = pm::Encode(m);
    EXPECT_EQ(send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL),
              static_cast<ssize_t>(bytes.size()));
  }
};

struct Interrupt : ::testing::Test {
  fakes::TempDir dir;
  std::unique_ptr<pm::Server> server;
  HeldKeys keyboard;
  platform::SysopInterrupt interrupt{&NoSignal};

  void OpenServer() {
    pm::ServerOptions options;
    options.work_dir = dir.path();
    std::string why;
    server = pm::Server::Open(options, why);
    ASSERT_TRUE(server) << why;
    interrupt.SetServer(server.get());
  }
};

TEST_F(Interrupt, ASignalOrF8AtTheKeyboardGivesUp) {
  EXPECT_FALSE(interrupt.GiveUp()) << "no keyboard, no monitor, no signal";
  interrupt.SetKeyboard(&keyboard);
  keyboard.held = {"a", std::string("\0\x43", 2)};  // F9 is not F8
  EXPECT_FALSE(interrupt.GiveUp());
  EXPECT_EQ(keyboard.asked, std::vector<std::string>{kF8});
  keyboard.held.push_back(kF8);
  EXPECT_TRUE(interrupt.GiveUp());

  platform::SysopInterrupt signalled(&Sigterm);
  EXPECT_TRUE(signalled.GiveUp());
}

// The wait is woken by the keyboard and by the server's socket and connections, as they are
// after each service: a monitor that connects during the send is in the next wait.
TEST_F(Interrupt, WakesOnTheKeyboardAndEveryMonitorConnection) {
  EXPECT_TRUE(interrupt.WakeFds().empty());
  interrupt.SetKeyboard(&keyboard);
  EXPECT_TRUE(interrupt.WakeFds().empty()) << "a keyboard without a terminal";
  keyboard.fd = 0;
  EXPECT_EQ(interrupt.WakeFds(), std::vector<int>{0});
  OpenServer();
  const std::vector<int> listening = server->Fds();
  ASSERT_EQ(listening.size(), 1u);
  EXPECT_EQ(interrupt.WakeFds(), (std::vector<int>{0, listening[0]}));

  Monitor m(dir, *server);
  EXPECT_FALSE(interrupt.GiveUp());
  const std::vector<int> fds = interrupt.WakeFds();
  EXPECT_EQ(fds.size(), 3u);
  EXPECT_EQ(std::vector<int>(fds.begin() + 1, fds.end()), server->Fds());
}

// F8 from the monitor that holds the keys gives up, and leaves every key queued in order for
// the door's next input; a watching monitor's F8 does not count.
TEST_F(Interrupt, F8FromTheMonitorThatHoldsTheKeysGivesUpAndKeepsTheKeys) {
  OpenServer();
  Monitor holder(dir, *server);
  holder.Send(pm::Attach{});
  EXPECT_FALSE(interrupt.GiveUp());  // accepts it
  Monitor watcher(dir, *server);
  EXPECT_FALSE(interrupt.GiveUp());  // reads its Attach, accepts the second
  ASSERT_EQ(server->Attached(), 1u);
  watcher.Send(pm::Attach{});
  watcher.Send(pm::Key{kF8});
  holder.Send(pm::Key{"a"});
  EXPECT_FALSE(interrupt.GiveUp());
  holder.Send(pm::Key{kF8});
  holder.Send(pm::Key{"b"});
  EXPECT_TRUE(interrupt.GiveUp());
  EXPECT_TRUE(interrupt.GiveUp()) << "still held: nothing was taken";
  for (const std::string& key : {std::string("a"), kF8, std::string("b"), std::string()})
    EXPECT_EQ(platform::KeyBytes(server->TakeKey()), key);
  EXPECT_FALSE(interrupt.GiveUp());
}

}  // namespace
