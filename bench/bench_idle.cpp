// Benchmark: what idle nodes cost. Starts 100 nodes of the built door on pipes as a BBS
// would, takes each to the main menu, lets them idle 120 s, then measures 60 s: CPU, wake-ups
// and PSS per node, next to a process blocked in poll() without a timeout over the same
// window. Usage: bench_idle [nodes [idle_seconds [measured_seconds]]]. Prints a table.
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench_support.h"

namespace {

struct Window {
  std::vector<bench::ProcessCounts> before, after;
};

std::vector<std::string> Row(const std::string& what, const std::vector<pid_t>& pids,
                             const Window& w, double seconds) {
  double cpu = 0, wakes = 0, pss = 0;
  for (size_t i = 0; i < pids.size(); ++i) {
    cpu += static_cast<double>(w.after[i].cpu_ns - w.before[i].cpu_ns) / 1e9;
    wakes += static_cast<double>(w.after[i].switches - w.before[i].switches);
    pss += static_cast<double>(bench::PssKb(pids[i]));
  }
  const double n = static_cast<double>(pids.size());
  return {what,
          std::to_string(pids.size()),
          bench::Fixed(cpu / n * 1e3, 3),
          bench::Fixed(cpu / n / seconds * 100, 4),
          bench::Fixed(wakes / n / seconds, 2),
          bench::Fixed(pss / n, 0)};
}

}  // namespace

int main(int argc, char** argv) {
  // Run again as the floor: a process that sleeps in poll() until it is killed.
  if (argc > 1 && std::string(argv[1]) == "--block") {
    poll(nullptr, 0, -1);
    return 0;
  }
  const int nodes = argc > 1 ? std::atoi(argv[1]) : 100;
  const int idle_seconds = argc > 2 ? std::atoi(argv[2]) : 120;
  const int measured_seconds = argc > 3 ? std::atoi(argv[3]) : 60;

  const bench::DoorDirectory first(1);
  std::vector<std::unique_ptr<bench::DoorDirectory>> dirs;
  std::vector<std::unique_ptr<e2e::Child>> doors;
  for (int i = 0; i < nodes; ++i) {
    dirs.push_back(std::make_unique<bench::DoorDirectory>(first, i + 1));
    doors.push_back(std::make_unique<e2e::Child>(e2e::Child::Kind::Pipes,
                                                 dirs.back()->path().string(), bench::DoorCall()));
  }
  e2e::Child floor(e2e::Child::Kind::Pipes, "/", {bench::SelfExe(), "--block"});

  // The start-up pauses are in each node's own time, so the callers answer side by side.
  std::vector<char> at_menu(doors.size(), 0);
  {
    std::vector<std::thread> callers;
    for (size_t i = 0; i < doors.size(); ++i)
      callers.emplace_back(
          [&, i] { at_menu[i] = bench::ToTheMenu(*doors[i], std::chrono::seconds(60)); });
    for (auto& t : callers) t.join();
  }
  std::vector<pid_t> pids;
  for (size_t i = 0; i < doors.size(); ++i) {
    if (at_menu[i]) pids.push_back(doors[i]->pid());
    doors[i]->ClearOutput();
  }
  if (pids.size() != doors.size())
    std::fprintf(stderr, "%zu of %zu nodes did not reach the main menu\n",
                 doors.size() - pids.size(), doors.size());
  if (pids.empty()) return 1;
  std::printf("%zu nodes at the main menu; idle %d s, then measured for %d s\n", pids.size(),
              idle_seconds, measured_seconds);
  std::fflush(stdout);

  std::this_thread::sleep_for(std::chrono::seconds(idle_seconds));
  Window nodes_window, floor_window;
  const std::vector<pid_t> floor_pid{floor.pid()};
  for (pid_t p : pids) nodes_window.before.push_back(bench::Counts(p));
  floor_window.before.push_back(bench::Counts(floor.pid()));
  const auto start = std::chrono::steady_clock::now();
  std::this_thread::sleep_for(std::chrono::seconds(measured_seconds));
  for (pid_t p : pids) nodes_window.after.push_back(bench::Counts(p));
  floor_window.after.push_back(bench::Counts(floor.pid()));
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  bench::PrintTable("Idle at the main menu, per process, over " + bench::Fixed(seconds, 1) +
                        " s after " + std::to_string(idle_seconds) + " s of idleness",
                    {"process", "count", "CPU ms", "% of a core", "wake-ups/s", "PSS kB"},
                    {Row("door at the main menu", pids, nodes_window, seconds),
                     Row("blocked in poll(), no timeout", floor_pid, floor_window, seconds)});
  return 0;
}
