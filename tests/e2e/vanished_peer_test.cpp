// A TCP caller who vanishes without a FIN (the network between is gone) ends the call as a
// lost carrier within the keep-alive bound. The network goes in a namespace of the test's own:
// its loopback is taken down under an established call.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "e2e/door_run.h"

namespace {

bool SetLoopback(bool up) {
  const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  struct ifreq request {};
  std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
  bool ok = ioctl(fd, SIOCGIFFLAGS, &request) == 0;
  if (up) {
    request.ifr_flags = static_cast<short>(request.ifr_flags | IFF_UP);
  } else {
    request.ifr_flags = static_cast<short>(request.ifr_flags & ~IFF_UP);
  }
  ok = ok && ioctl(fd, SIOCSIFFLAGS, &request) == 0;
  close(fd);
  return ok;
}

// Exit codes of the child that runs the scene: 0 the door ended in time with its drop file
// written back; others say what went wrong.
enum Scene { kEnded = 0, kNoNamespace = 10, kNoPair, kNoStart, kNotEnded, kNotWrittenBack };

int RunScene(const e2e::DoorDirectory& d, int bound_seconds) {
  if (unshare(CLONE_NEWNET) != 0 || !SetLoopback(true)) return kNoNamespace;
  int pair[2];
  if (!e2e::TcpPair(pair)) return kNoPair;
  const std::string before = d.Read("DOOR.SYS");
  const pid_t door = fork();
  if (door == 0) {
    dup2(pair[0], 0);
    dup2(pair[0], 1);
    close(pair[1]);
    const std::string keepalive = "LINTEL_KEEPALIVE=" + std::to_string(bound_seconds);
    char* env[] = {const_cast<char*>(keepalive.c_str()), nullptr};
    const char* argv[] = {CURALEX_BINARY, "door.cfg", "/FD", "/RAW", nullptr};
    if (chdir(d.dir.path().c_str()) != 0) _exit(126);
    execve(argv[0], const_cast<char* const*>(argv), env);
    _exit(127);
  }
  close(pair[0]);
  // The call is under way once the door has asked for the cursor position.
  char buffer[256];
  if (read(pair[1], buffer, sizeof buffer) <= 0) return kNoStart;
  SetLoopback(false);  // the peer vanishes: nothing more arrives, not even a FIN
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(bound_seconds + 10);
  int status = 0;
  while (waitpid(door, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > end) {
      kill(door, SIGKILL);
      waitpid(door, nullptr, 0);
      return kNotEnded;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return d.Read("DOOR.SYS") != before ? kEnded : kNotWrittenBack;
}

TEST(VanishedPeer, KeepAliveEndsTheCallWithinItsBound) {
  e2e::DoorDirectory d;
  e2e::Configure(d, "DOOR.SYS");
  d.Write("DOOR.SYS", fakes::CrLf(e2e::DoorSysLines()));
  const auto start = std::chrono::steady_clock::now();
  const pid_t scene = fork();
  if (scene == 0) _exit(RunScene(d, 6));
  int status = 0;
  ASSERT_EQ(waitpid(scene, &status, 0), scene);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), kEnded);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(16));
}

}  // namespace
