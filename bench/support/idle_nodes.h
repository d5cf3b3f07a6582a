// Idle nodes for the idle benchmarks: doors taken to the main menu and C floors blocked in
// poll(), all started as a BBS starts a door (pipes, a new session, only standard I/O handed
// over), with what the kernel counted of each over a quiet spell.
#pragma once

#include <sys/resource.h>
#include <sys/types.h>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "bench_support.h"

namespace bench {

using Clock = std::chrono::steady_clock;

// SIGINT, SIGTERM and SIGHUP end the benchmark in order (its destructors kill every process
// it started); a child also dies with SIGKILL when the benchmark does (PR_SET_PDEATHSIG).
void CatchInterrupts();
bool Interrupted();
// Sleeps until `at`; false when interrupted first.
bool SleepUntil(Clock::time_point at);

// One process of the benchmark and its counts at the start of its quiet spell.
struct IdleProcess {
  std::unique_ptr<e2e::Child> child;
  Clock::time_point quiet_from{};  // a door: its caller's last key; a floor: when counted
  ProcessCounts start, end;
  Clock::time_point counted_from{}, counted_to{};
  bool ready = false;
};

// Starts one door in `dir` or one floor; `nofile` is the descriptor limit the child gets
// (what the benchmark had before it raised its own).
std::unique_ptr<e2e::Child> StartDoor(const DoorDirectory& dir, rlim_t nofile);
std::unique_ptr<e2e::Child> StartFloor(rlim_t nofile);

// Takes each door to the main menu with `workers` threads; a door's quiet spell begins at
// its caller's last key, and its counts are taken once it sleeps again. The doors that got
// there.
size_t ToTheMenuAll(std::vector<IdleProcess>& doors, int workers);
// The same for doors not started yet, `batch` at a time: start(i) starts door i. Thousands of
// doors take minutes to start, longer than a door waits for its terminal probes' answers, so
// each batch is answered as soon as it has started.
using DoorStarter = std::function<std::unique_ptr<e2e::Child>(size_t i)>;
size_t StartToTheMenuAll(std::vector<IdleProcess>& doors, int workers, size_t batch,
                         const DoorStarter& start);
// Counts each floor once it sleeps.
void CountFloors(std::vector<IdleProcess>& floors);

// Waits until /proc says the process sleeps (it has settled into its wait).
bool WaitAsleep(pid_t pid, std::chrono::milliseconds limit);

// Per process, over its own window: wake-ups per minute, share of a core in %, and PSS in kB
// at the end (the means over the processes that were counted).
struct IdleFigures {
  double wakeups_per_minute = 0, core_percent = 0, pss_kb = 0;
  size_t count = 0;
};
IdleFigures Figures(const std::vector<IdleProcess>& processes);
// Takes each door's end counts `length` after its caller's last key (in the order they fall
// due), and floor i's with door i's; false when interrupted.
bool CountEnds(std::vector<IdleProcess>& doors, std::vector<IdleProcess>& floors,
               Clock::duration length);
// Counts every ready process now: the start of a common window, or its end.
void CountStartsNow(std::vector<IdleProcess>& processes);
void CountEndsNow(std::vector<IdleProcess>& processes);

// The descriptor limit raised as far as the kernel lets it: the previous soft limit.
rlim_t RaiseDescriptorLimit();

}  // namespace bench
