// Benchmark: as many idle nodes as the machine holds (10,000 when they fit). Checks the free
// memory and the process and descriptor limits first, starts the doors as a BBS does, a
// hundred at a time, takes each to the main menu, then counts them over one window: wake-ups and
// PSS per node, next to as many C programs blocked in poll() when they fit too, else a sample of
// 100. Usage: bench_many_idle [nodes [seconds]]. Every process it started ends with it, also when
// it is interrupted.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench_support.h"
#include "idle_nodes.h"
#include "verdict.h"

namespace {

// What one idle process may need at most, the kernel's share included (task, stacks, page
// tables, pipes): a door, and a floor.
constexpr long kDoorBudgetKb = 1024;
constexpr long kFloorBudgetKb = 384;
// Of the memory the machine has available, the share the benchmark may take: it is shared.
constexpr long kShareOfAvailable = 2;

long MemAvailableKb() {
  std::ifstream in("/proc/meminfo");
  std::string name;
  long value = 0;
  std::string unit;
  while (in >> name >> value >> unit)
    if (name == "MemAvailable:") return value;
  return 0;
}

long ReadNumber(const char* path) {
  std::ifstream in(path);
  long n = 0;
  in >> n;
  return n;
}

long RunningProcesses() {
  long n = 0;
  for (const auto& e : std::filesystem::directory_iterator("/proc")) {
    const std::string name = e.path().filename().string();
    if (!name.empty() && std::all_of(name.begin(), name.end(), ::isdigit)) ++n;
  }
  return n;
}

}  // namespace

int main(int argc, char** argv) {
  const long wanted = argc > 1 ? std::atol(argv[1]) : 10'000;
  const int seconds = argc > 2 ? std::atoi(argv[2]) : 60;
  bench::CatchInterrupts();
  const rlim_t nofile = bench::RaiseDescriptorLimit();

  // What fits: memory, process ids and threads (a margin for the rest of the machine), and
  // descriptors (the benchmark keeps two pipe ends per process).
  struct rlimit fds {};
  getrlimit(RLIMIT_NOFILE, &fds);
  const long memory = MemAvailableKb() / kShareOfAvailable;
  const long processes =
      std::min(ReadNumber("/proc/sys/kernel/pid_max"), ReadNumber("/proc/sys/kernel/threads-max")) -
      RunningProcesses() - 2000;
  const long descriptors = static_cast<long>(std::min<rlim_t>(fds.rlim_cur, 1 << 30)) / 2 - 64;
  // The doors first; a sample of floors must fit beside them.
  const long sample = 100;
  const long doors_fit = std::min({memory / kDoorBudgetKb - sample * kFloorBudgetKb / kDoorBudgetKb,
                                   processes - sample, descriptors - sample});
  const long nodes = std::max(0L, std::min(wanted, doors_fit));
  const long room = std::min(
      {(memory - nodes * kDoorBudgetKb) / kFloorBudgetKb, processes - nodes, descriptors - nodes});
  const long floors_count = room >= nodes ? nodes : std::min(sample, std::max(0L, room));
  std::printf(
      "%ld kB of memory for the benchmark, %ld process ids, %ld descriptor pairs: %ld of "
      "%ld nodes, %s (%ld)\n",
      memory, processes, descriptors, nodes, wanted,
      floors_count == nodes ? "as many floors" : "a sample of floors", floors_count);
  std::fflush(stdout);
  if (nodes == 0 || floors_count == 0) return 1;

  const bench::DoorDirectory first(1);
  std::vector<std::unique_ptr<bench::DoorDirectory>> dirs;
  std::vector<bench::IdleProcess> floors;
  for (long i = 0; i < nodes && !bench::Interrupted(); ++i)
    dirs.push_back(std::make_unique<bench::DoorDirectory>(first, static_cast<int>(i % 9999) + 1));
  for (long i = 0; i < floors_count && !bench::Interrupted(); ++i)
    floors.emplace_back().child = bench::StartFloor(nofile);
  // A hundred doors start at a time, each answered at once, as their callers would.
  std::vector<bench::IdleProcess> doors(dirs.size());
  const size_t ready = bench::StartToTheMenuAll(
      doors, 32, 100, [&](size_t i) { return bench::StartDoor(*dirs[i], nofile); });
  bench::CountFloors(floors);
  if (bench::Interrupted() || ready == 0) return 1;
  std::printf("%zu of %zu nodes at the main menu; counting %d s\n", ready, doors.size(), seconds);
  std::fflush(stdout);

  bench::CountStartsNow(doors);
  bench::CountStartsNow(floors);
  if (!bench::SleepUntil(bench::Clock::now() + std::chrono::seconds(seconds))) return 1;
  bench::CountEndsNow(doors);
  bench::CountEndsNow(floors);

  const bench::IdleFigures door = bench::Figures(doors);
  const bench::IdleFigures floor = bench::Figures(floors);
  bench::Verdict v("bench_many_idle");
  v.Note("nodes counted", static_cast<double>(door.count), "");
  v.Note("floors counted", static_cast<double>(floor.count), "");
  v.Limit("bench_many_idle.wakeups", "wake-ups per node per minute", door.wakeups_per_minute,
          "/min");
  v.Note("floor: wake-ups per process per minute", floor.wakeups_per_minute, "/min");
  v.Note("CPU per node, % of a core", door.core_percent, "%");
  v.Compare("bench_many_idle.pss", "PSS per node", door.pss_kb, floor.pss_kb, "kB");
  return v.Finish();
}
