// Benchmark: what the monitor server adds to a door's pass, with nobody attached, with a
// monitor that reads, and with one that has stopped reading. There is no floor program for a
// pass: each figure is the median over rounds of microseconds a pass, bounded as it stands;
// the pass without a server is reported beside them. Usage: bench_monitor [passes].
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "lintel/monitor/publish.h"
#include "platform/monitor/server.h"
#include "platform/monitor/socket.h"
#include "verdict.h"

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

// The passes are timed in rounds, and the median round taken, so that a moment of load from
// other work does not decide the figure.
constexpr int kRounds = 21;

// Microseconds per pass of Service and Publish while the caller types one key a pass.
// server nullptr: the door's pass as it is without a monitor server, for comparison.
double Round(lintel::MonitorPublisher* server, platform::LocalScreen& screen, int reader,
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

double PerPass(lintel::MonitorPublisher* server, platform::LocalScreen& screen, int reader,
               int passes) {
  std::vector<double> rounds;
  for (int i = 0; i < kRounds; ++i)
    rounds.push_back(Round(server, screen, reader, std::max(1, passes / kRounds)));
  return bench::Median(rounds);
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
  bench::Verdict verdict("bench_monitor");
  verdict.Note("a pass without a server", PerPass(nullptr, screen, -1, passes), "us");
  verdict.Limit("bench_monitor.nobody", "a pass, nobody attached",
                PerPass(&publisher, screen, -1, passes), "us");
  verdict.Note("descriptors to wait on, nobody attached", static_cast<double>(server->Fds().size()),
               "");

  const std::string attach = pm::Encode(pm::Attach{});
  const int reader = Connect(dir, server->SocketName());
  send(reader, attach.data(), attach.size(), 0);
  server->Service();
  verdict.Limit("bench_monitor.reading", "a pass, one monitor reading",
                PerPass(&publisher, screen, reader, passes), "us");

  const int stalled = Connect(dir, server->SocketName());
  send(stalled, attach.data(), attach.size(), 0);
  server->Service();
  // The caller's echo waits on none of it: a stalled monitor costs what a reading one does.
  verdict.Limit("bench_monitor.stalled", "a pass, and one that has stopped reading",
                PerPass(&publisher, screen, reader, passes), "us");
  close(reader);
  close(stalled);
  server.reset();
  std::filesystem::remove_all(dir);
  return verdict.Finish();
}
