// The caller's connection over descriptors: the one named by LINTEL_COMM_FD.
#include "platform/fd_transport.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "support/fakes.h"

namespace {

TEST(FdTransport, InheritedDescriptorCarriesTheCall) {
  int pair[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
  fakes::FakeEnvironment env;
  env.vars["LINTEL_COMM_FD"] = std::to_string(pair[0]);
  platform::RealTransportFactory factory(env);
  std::unique_ptr<platform::Transport> line = factory.Open(platform::LineKind::HandedOver, 1);
  ASSERT_TRUE(line);
  EXPECT_FALSE(line->Reopenable());
  EXPECT_TRUE(line->Send("hello"));
  char got[8] = {};
  ASSERT_EQ(read(pair[1], got, sizeof got), 5);
  EXPECT_STREQ(got, "hello");
  EXPECT_EQ(line->ReadByte(), -1);  // nothing waiting: no wait either
  ASSERT_EQ(write(pair[1], "xy", 2), 2);
  EXPECT_FALSE(line->CarrierLost());
  EXPECT_EQ(line->ReadByte(), 'x');
  EXPECT_EQ(line->ReadByte(), 'y');
  close(pair[1]);
  EXPECT_TRUE(line->CarrierLost());  // the caller hung up
  EXPECT_FALSE(line->Send("bye"));
  line.reset();
  EXPECT_EQ(fcntl(pair[0], F_GETFD), 0) << "a handed-over descriptor is never closed by the door";
  close(pair[0]);

  for (const char* bad : {"abc", "999"}) {
    env.vars["LINTEL_COMM_FD"] = bad;
    EXPECT_FALSE(factory.Open(platform::LineKind::HandedOver, 1)) << bad;
  }
}

}  // namespace
