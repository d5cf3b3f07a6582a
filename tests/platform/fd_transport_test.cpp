// The caller's connection over descriptors: the one named by LINTEL_COMM_FD.
#include "platform/fd_transport.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/fake/fakes.h"
#include "platform/transport_factory.h"

namespace {

TEST(FdTransport, InheritedDescriptorCarriesTheCall) {
  int pair[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
  fakes::FakeEnvironment env;
  env.vars["LINTEL_COMM_FD"] = std::to_string(pair[0]);
  platform::RealTransportFactory factory(env, nullptr);
  std::unique_ptr<platform::Transport> line = factory.Open(platform::LineKind::HandedOver, 1);
  ASSERT_TRUE(line);
  EXPECT_FALSE(line->Reopenable());
  EXPECT_TRUE(line->Send("hello"));
  char got[8] = {};
  ASSERT_EQ(read(pair[1], got, sizeof got), 5);
  EXPECT_STREQ(got, "hello");
  EXPECT_EQ(line->ReadByte(), -1);  // nothing waiting: no wait either
  ASSERT_EQ(write(pair[1], "xy", 2), 2);
  line->Waited();  // as the door waits for them
  EXPECT_FALSE(line->CarrierLost());
  EXPECT_EQ(line->ReadByte(), 'x');
  EXPECT_EQ(line->ReadByte(), 'y');
  close(pair[1]);
  line->Waited();                    // the hang-up ends the door's wait
  EXPECT_TRUE(line->CarrierLost());  // the caller hung up
  EXPECT_FALSE(line->Send("bye"));
  line.reset();
  EXPECT_EQ(fcntl(pair[0], F_GETFD), FD_CLOEXEC)
      << "never closed by the door, never passed to a child";
  EXPECT_EQ(fcntl(pair[0], F_GETFL) & O_NONBLOCK, 0) << "the BBS's flags are put back";
  close(pair[0]);

  for (const char* bad : {"abc", "999"}) {
    env.vars["LINTEL_COMM_FD"] = bad;
    EXPECT_FALSE(factory.Open(platform::LineKind::HandedOver, 1)) << bad;
  }
}

// A watch that gives up once asked as often as it was told to say no.
struct CountingWatch : platform::SendWatch {
  std::vector<int> WakeFds() const override { return {}; }
  bool GiveUp() override { return ++asked > patience; }
  int patience = 0;
  int asked = 0;
};

// Standard I/O as a BBS hands it over on pipes: the door's looks never block on the input
// pipe, a look that found nothing holds until the door waits, and the pipe's flags are put
// back at the end.
TEST(FdTransport, PipesAreReadWithoutBlockingAndLookedAtAgainAfterAWait) {
  int in[2], out[2];
  ASSERT_EQ(pipe(in), 0);
  ASSERT_EQ(pipe(out), 0);
  {
    platform::FdTransport line(in[0], out[1], false, false);
    EXPECT_EQ(line.ReadByte(), -1);  // a blocking read would never come back
    EXPECT_FALSE(line.CarrierLost());
    ASSERT_EQ(write(in[1], "ab", 2), 2);
    line.Waited();
    EXPECT_TRUE(line.BytesWaiting());
    EXPECT_EQ(line.ReadByte(), 'a');
    EXPECT_EQ(line.ReadByte(), 'b');
    EXPECT_TRUE(line.Send("ok"));
    close(in[1]);
    line.Waited();
    EXPECT_TRUE(line.CarrierLost());  // the BBS's end of the input closed
  }
  EXPECT_EQ(fcntl(in[0], F_GETFL) & O_NONBLOCK, 0) << "the BBS's flags are put back";
  EXPECT_EQ(fcntl(out[1], F_GETFL) & O_NONBLOCK, 0);
  char got[4] = {};
  EXPECT_EQ(read(out[0], got, sizeof got), 2);
  EXPECT_STREQ(got, "ok");
  for (int fd : {in[0], out[0], out[1]}) close(fd);
}

// A BBS that dup2()s its socket to standard input and output hands over two descriptors of one
// open file: its flags are one, and they are put back as they were.
TEST(FdTransport, TwoDescriptorsOfOneSocketGetTheirFlagsBack) {
  int pair[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
  const int in = dup(pair[0]), out = dup(pair[0]);
  {
    platform::FdTransport line(in, out, false, false);
    EXPECT_EQ(line.ReadByte(), -1);  // a blocking read would never come back
    EXPECT_TRUE(line.Send("ok"));
  }
  EXPECT_EQ(fcntl(in, F_GETFL) & O_NONBLOCK, 0) << "the BBS's flags are put back";
  for (int fd : {in, out, pair[0], pair[1]}) close(fd);
}

// A caller who stops reading: the send waits for the deadline, then the line is gone and
// nothing more is even tried.
TEST(FdTransport, AStalledLineIsLostAtTheDeadlineOrWhenTheWatchGivesUp) {
  for (bool by_watch : {false, true}) {
    int p[2];
    ASSERT_EQ(pipe(p), 0);
    CountingWatch watch;
    watch.patience = by_watch ? 0 : 1'000'000;
    platform::SendLimits limits{by_watch ? 60'000 : 200, &watch};
    {
      platform::FdTransport line(-1, p[1], false, false, limits);
      EXPECT_FALSE(line.Send(std::string(1 << 20, 'x'))) << by_watch;
      EXPECT_TRUE(line.CarrierLost());
      const int asked = watch.asked;
      EXPECT_FALSE(line.Send("more"));
      EXPECT_EQ(watch.asked, asked) << "a lost line is not waited for again";
    }
    EXPECT_EQ(fcntl(p[1], F_GETFL) & O_NONBLOCK, 0) << "the descriptor's flags are put back";
    close(p[0]);
    close(p[1]);
  }
}

// The sysop's keyboard and monitor are several descriptors: input on any one of them ends the
// send's wait at once and asks the watch again. The watch never gives up and its readable
// descriptor is never read, so the send asks it over and over until the deadline; the line
// alone would end the wait only at the deadline, after two asks.
TEST(FdTransport, InputOnAnyWakeDescriptorAsksTheWatchAgain) {
  struct Watch : platform::SendWatch {
    std::vector<int> WakeFds() const override { return fds; }
    bool GiveUp() override {
      ++asked;
      return false;
    }
    std::vector<int> fds;
    int asked = 0;
  };
  int idle[2], ready[2];
  ASSERT_EQ(pipe(idle), 0);
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(write(ready[1], "k", 1), 1);
  for (const std::vector<int>& fds :
       {std::vector<int>{ready[0], idle[0]}, std::vector<int>{-1, idle[0], ready[0]}}) {
    int p[2];
    ASSERT_EQ(pipe(p), 0);
    Watch watch;
    watch.fds = fds;
    {
      platform::FdTransport line(-1, p[1], false, false, {200, &watch});
      EXPECT_FALSE(line.Send(std::string(1 << 20, 'x')));
    }
    EXPECT_GT(watch.asked, 20) << "woken " << watch.asked << " times by " << fds.size();
    close(p[0]);
    close(p[1]);
  }
  for (int fd : {idle[0], idle[1], ready[0], ready[1]}) close(fd);
}

}  // namespace

namespace {

// A socket pair whose far end has filled the near end's queue with `pattern`.
struct FloodedLine {
  int pair[2] = {-1, -1};
  fakes::FakeEnvironment env;
  explicit FloodedLine(const std::string& pattern) {
    EXPECT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    env.vars["LINTEL_COMM_FD"] = std::to_string(pair[0]);
    fcntl(pair[1], F_SETFL, O_NONBLOCK);
    const int size = 1 << 20;
    if (setsockopt(pair[1], SOL_SOCKET, SO_SNDBUFFORCE, &size, sizeof size) != 0)
      setsockopt(pair[1], SOL_SOCKET, SO_SNDBUF, &size, sizeof size);
    std::string chunk;
    while (chunk.size() < 4096) chunk += pattern;
    while (write(pair[1], chunk.data(), chunk.size()) > 0) {
    }
  }
  ~FloodedLine() {
    close(pair[0]);
    close(pair[1]);
  }
  bool StillWaiting() const {
    struct pollfd p {
      pair[0], POLLIN, 0
    };
    return poll(&p, 1, 0) == 1;
  }
};

// A line that never pauses: each read, purge or look hands control back after a few
// kilobytes, so the door's wait can act on its time limit, its signals and the carrier.
TEST(FdTransport, AFloodIsReadABoundedAmountAtATime) {
  struct Case {
    const char* what;
    platform::LineProtocol protocol;
    std::string pattern;
    bool purge;
  } cases[] = {
      {"a raw purge", platform::LineProtocol::Raw, "x", true},
      {"telnet commands alone", platform::LineProtocol::Telnet, "\xff\xf1", false},
      {"a telnet purge", platform::LineProtocol::Telnet, "x", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FloodedLine line(c.pattern);
    platform::RealTransportFactory factory(line.env, nullptr,
                                           {.protocol = c.protocol, .connect = ""});
    std::unique_ptr<platform::Transport> t = factory.Open(platform::LineKind::HandedOver, 1);
    ASSERT_TRUE(t);
    if (c.purge) {
      t->Purge();
    } else {
      EXPECT_FALSE(t->BytesWaiting());
    }
    EXPECT_TRUE(line.StillWaiting());
  }
}

}  // namespace
