// The caller's TCP line: keep-alive set while the door holds it and the BBS's options put
// back after; LINTEL_COMM_FD opened as the start-up's check accepts it; a /CONNECT= that
// fails says which address and why.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include "e2e/child_process.h"
#include "platform/descriptors.h"
#include "platform/fake/fakes.h"
#include "platform/transport_factory.h"

namespace {

int Option(int fd, int level, int name) {
  int value = -1;
  socklen_t length = sizeof value;
  getsockopt(fd, level, name, &value, &length);
  return value;
}

TEST(TcpLine, KeepAliveWhileHeldAndTheBbssOptionsAfter) {
  int pair[2];
  ASSERT_TRUE(e2e::TcpPair(pair));
  const int fd = pair[0];
  // The BBS's own choices, none of them a default, so only a true restore gives them back.
  const int on = 1, bbs_idle = 77, bbs_timeout = 4321;
  ASSERT_EQ(setsockopt(fd, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof on), 0);
  ASSERT_EQ(setsockopt(fd, IPPROTO_TCP, TCP_KEEPIDLE, &bbs_idle, sizeof bbs_idle), 0);
  ASSERT_EQ(setsockopt(fd, IPPROTO_TCP, TCP_USER_TIMEOUT, &bbs_timeout, sizeof bbs_timeout), 0);
  fakes::FakeEnvironment env;
  env.vars["LINTEL_KEEPALIVE"] = "12";
  platform::RealTransportFactory factory(env, nullptr);
  {
    std::unique_ptr<platform::Transport> line = factory.Open(platform::LineKind::Descriptor, fd);
    ASSERT_TRUE(line);
    EXPECT_EQ(Option(fd, SOL_SOCKET, SO_KEEPALIVE), 1);
    EXPECT_EQ(Option(fd, IPPROTO_TCP, TCP_KEEPIDLE), 4);
    EXPECT_EQ(Option(fd, IPPROTO_TCP, TCP_KEEPCNT), 4);
    EXPECT_EQ(Option(fd, IPPROTO_TCP, TCP_USER_TIMEOUT), 10'000);
    EXPECT_EQ(platform::DescribeDescriptor(fd), "a TCP socket");
  }
  EXPECT_EQ(Option(fd, SOL_SOCKET, SO_KEEPALIVE), 1);  // the socket is the BBS's again
  EXPECT_EQ(Option(fd, IPPROTO_TCP, TCP_KEEPIDLE), bbs_idle);
  EXPECT_EQ(Option(fd, IPPROTO_TCP, TCP_USER_TIMEOUT), bbs_timeout);
  // And a socket whose BBS left keep-alive off gets it off again.
  const int off = 0;
  ASSERT_EQ(setsockopt(fd, SOL_SOCKET, SO_KEEPALIVE, &off, sizeof off), 0);
  { EXPECT_TRUE(factory.Open(platform::LineKind::Descriptor, fd)); }
  EXPECT_EQ(Option(fd, SOL_SOCKET, SO_KEEPALIVE), 0);
  close(pair[0]);
  close(pair[1]);
}

// LINTEL_COMM_FD as the start-up's check takes it: blanks after the number are no reason for
// the line to fail to open, and a number past int's range names no descriptor.
TEST(TcpLine, TheCommFdSettingOpensAsTheCheckAcceptsIt) {
  int pair[2];
  ASSERT_TRUE(e2e::TcpPair(pair));
  struct Case {
    std::string setting;
    bool opens;
  } cases[] = {{std::to_string(pair[0]), true},
               {std::to_string(pair[0]) + "  ", true},
               {std::to_string(4294967296LL + pair[0]), false}};
  for (const Case& c : cases) {
    fakes::FakeEnvironment env;
    env.vars["LINTEL_COMM_FD"] = c.setting;
    platform::RealTransportFactory factory(env, nullptr);
    EXPECT_EQ(factory.Open(platform::LineKind::HandedOver, 0) != nullptr, c.opens)
        << '"' << c.setting << '"';
  }
  close(pair[0]);
  close(pair[1]);
}

TEST(TcpLine, AFailedConnectSaysWhy) {
  fakes::FakeEnvironment env;
  struct Case {
    std::string address, why;
  } cases[] = {{"127.0.0.1:1", "connection refused"}, {"7000", "not of the form host:port"}};
  for (const Case& c : cases) {
    platform::LineOptions options;
    options.connect = c.address;
    platform::RealTransportFactory factory(env, nullptr, options);
    EXPECT_EQ(factory.Open(platform::LineKind::HandedOver, 0), nullptr) << c.address;
    EXPECT_EQ(factory.LastError(), c.why) << c.address;
  }
}

}  // namespace
