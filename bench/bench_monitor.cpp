// Benchmark: what the monitor server adds to a door's pass, with nobody attached, with a
// monitor that reads, and with one that has stopped reading. Prints figures; it is not a test.
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "lintel/monitor/publish.h"
#include "platform/monitor/server.h"
#include "platform/monitor/socket.h"

namespace {

namespace pm = platform::monitor;

int Connect(const std::filesystem::path& dir, const std::string& name) {
  const int folder = open((dir / pm::kFolder).c_str(), O_RDONLY | O_DIRECTORY);
  int fd = -1, err = 0;
  pm::ConnectSocket(folder, dir / pm::kFolder, name, fd, err);
  close(folder);
  return fd;
}

void Drain(int fd) {
  char buffer[65536];
  while (recv(fd, buffer, sizeof buffer, MSG_DONTWAIT) > 0) {
  }
}

// Microseconds per pass of Service and Publish while the caller types one key a pass.
// server nullptr: the door's pass as it is without a monitor server, for comparison.
double PerPass(lintel::MonitorPublisher* server, platform::LocalScreen& screen, int reader,
               int passes) {
  const pm::Status status{"BENCH CALLER", 60, 1, "main menu", 0, false};
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < passes; ++i) {
    screen.WriteConsole(std::string(1, static_cast<char>('a' + i % 26)));
    if (i % 80 == 79) screen.WriteConsole("\r\n");
    if (!server) continue;
    server->Service();
    server->Publish(screen, status);
    if (reader >= 0) Drain(reader);
  }
  return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
             .count() /
         passes;
}

}  // namespace

int main(int argc, char** argv) {
  const int passes = argc > 1 ? std::atoi(argv[1]) : 20000;
  char pattern[] = "/tmp/curalex-bench-XXXXXX";
  const std::filesystem::path dir = mkdtemp(pattern);
  std::string why;
  pm::ServerOptions options;
  options.work_dir = dir;
  std::unique_ptr<pm::Server> server = pm::Server::Open(options, why);
  if (!server) {
    std::fprintf(stderr, "%s\n", why.c_str());
    return 1;
  }
  lintel::MonitorPublisher publisher(*server);
  platform::LocalScreen screen;
  std::printf("without a server: %.2f us a pass\n", PerPass(nullptr, screen, -1, passes));
  std::printf("nobody attached: %.2f us a pass, %zu descriptor(s) to wait on\n",
              PerPass(&publisher, screen, -1, passes), server->Fds().size());

  const std::string attach = pm::Encode(pm::Attach{});
  const int reader = Connect(dir, server->SocketName());
  send(reader, attach.data(), attach.size(), 0);
  server->Service();
  std::printf("one monitor reading: %.2f us a pass\n", PerPass(&publisher, screen, reader, passes));

  const int stalled = Connect(dir, server->SocketName());
  send(stalled, attach.data(), attach.size(), 0);
  server->Service();
  std::printf(
      "and one that has stopped reading: %.2f us a pass (the caller's echo waits on none of it)\n",
      PerPass(&publisher, screen, reader, passes));
  close(reader);
  close(stalled);
  server.reset();
  std::filesystem::remove_all(dir);
  return 0;
}
