// Whether standard error is a log: run in a child with descriptor 2 set up as a BBS would.
#include "platform/setup_reporter.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "platform/fake/fakes.h"

namespace {

// Runs set_up in a child, which then answers StandardErrorIsALog(caller_fds).
bool AnswerInChild(const std::function<void()>& set_up, const std::vector<int>& caller_fds) {
  pid_t pid = fork();
  if (pid == 0) {
    set_up();
    _exit(platform::StandardErrorIsALog(caller_fds) ? 1 : 0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 1;
}

TEST(StandardError, ALogUnlessItIsTheCallersLineOrATerminal) {
  int log[2], caller[2];
  ASSERT_EQ(pipe(log), 0);
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, caller), 0);
  auto on_fd2 = [](int fd) { return [fd] { dup2(fd, 2); }; };
  // A pipe the BBS reads for its log, with the caller on a socket at 0 and 1.
  EXPECT_TRUE(AnswerInChild(
      [&] {
        dup2(caller[0], 0);
        dup2(caller[0], 1);
        dup2(log[1], 2);
      },
      {0, 1}));
  // The caller's socket itself on descriptor 2.
  EXPECT_FALSE(AnswerInChild(
      [&] {
        dup2(caller[0], 0);
        dup2(caller[0], 1);
        dup2(caller[0], 2);
      },
      {0, 1}));
  // The caller named by LINTEL_COMM_FD.
  EXPECT_FALSE(AnswerInChild(on_fd2(caller[0]), {caller[0]}));
  // A serial call: standard output is nobody's line, so the same pipe is fine.
  EXPECT_TRUE(AnswerInChild(on_fd2(log[1]), {}));
  // A terminal: the sysop's screen or a pty caller's.
  int master = -1, slave = -1;
  ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  EXPECT_FALSE(AnswerInChild(on_fd2(slave), {}));
  // Nothing open at all.
  EXPECT_FALSE(AnswerInChild([] { close(2); }, {}));
  for (int fd : {log[0], log[1], caller[0], caller[1], master, slave}) close(fd);
}

TEST(StandardError, HandedOverDescriptors) {
  fakes::FakeEnvironment env;
  EXPECT_EQ(platform::HandedOverDescriptors(env), (std::vector<int>{0, 1}));
  env.vars["LINTEL_COMM_FD"] = "5";
  EXPECT_EQ(platform::HandedOverDescriptors(env), (std::vector<int>{5}));
  env.vars["LINTEL_COMM_FD"] = "x";
  EXPECT_EQ(platform::HandedOverDescriptors(env), (std::vector<int>{}));
}

}  // namespace
