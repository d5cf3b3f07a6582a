// Benchmark: what idle nodes cost over whole quiet spells. Starts 100 nodes of the built door
// and as many C programs blocked in poll() without a timeout (the floor), all as a BBS starts
// a door, takes each door to the main menu and counts each node from the moment it sleeps
// after its caller's last key to 5 minutes after that key (so the quiet spell's re-open
// windows fall inside): wake-ups and CPU per node, and PSS per node next to the floor's.
// Usage: bench_idle [nodes [seconds]].
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench_support.h"
#include "idle_nodes.h"
#include "verdict.h"

int main(int argc, char** argv) {
  const int nodes = argc > 1 ? std::atoi(argv[1]) : 100;
  const int seconds = argc > 2 ? std::atoi(argv[2]) : 300;
  bench::CatchInterrupts();
  const rlim_t nofile = bench::RaiseDescriptorLimit();

  const bench::DoorDirectory first(1);
  std::vector<std::unique_ptr<bench::DoorDirectory>> dirs;
  std::vector<bench::IdleProcess> doors(static_cast<size_t>(nodes)), floors(doors.size());
  for (size_t i = 0; i < doors.size(); ++i) {
    dirs.push_back(std::make_unique<bench::DoorDirectory>(first, static_cast<int>(i) + 1));
    doors[i].child = bench::StartDoor(*dirs.back(), nofile);
    floors[i].child = bench::StartFloor(nofile);
  }
  // The start-up pauses are in each node's own time, so the callers answer side by side.
  const size_t ready = bench::ToTheMenuAll(doors, 50);
  bench::CountFloors(floors);
  if (ready != doors.size())
    std::fprintf(stderr, "%zu of %zu nodes did not reach the main menu\n", doors.size() - ready,
                 doors.size());
  if (ready == 0 || bench::Interrupted()) return 1;
  std::printf(
      "%zu nodes at the main menu, next to %zu floors; each counted until %d s after its "
      "caller's last key\n",
      ready, floors.size(), seconds);
  std::fflush(stdout);
  if (!bench::CountEnds(doors, floors, std::chrono::seconds(seconds))) return 1;

  const bench::IdleFigures door = bench::Figures(doors);
  const bench::IdleFigures floor = bench::Figures(floors);
  bench::Verdict v("bench_idle");
  v.Note("nodes counted", static_cast<double>(door.count), "");
  v.Note("floors counted", static_cast<double>(floor.count), "");
  v.Limit("bench_idle.wakeups", "wake-ups per node per minute", door.wakeups_per_minute, "/min");
  v.Note("floor: wake-ups per process per minute", floor.wakeups_per_minute, "/min");
  v.Limit("bench_idle.cpu", "CPU per node, % of a core", door.core_percent, "%");
  v.Note("floor: CPU per process, % of a core", floor.core_percent, "%");
  v.Compare("bench_idle.pss", "PSS per node", door.pss_kb, floor.pss_kb, "kB");
  return v.Finish();
}
