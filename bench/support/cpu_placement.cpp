// Pinning the driver and the measured programs to CPUs of their own.
#include "cpu_placement.h"

#include <sched.h>

#include <cstdio>

namespace bench {

namespace {
void Pin(pid_t pid, int cpu) {
  cpu_set_t set;
  CPU_ZERO(&set);
  CPU_SET(cpu, &set);
  if (sched_setaffinity(pid, sizeof set, &set) != 0) std::perror("sched_setaffinity");
}
}  // namespace

CpuPlacement::CpuPlacement() {
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return;
  int last = -1, before = -1;
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
    if (!CPU_ISSET(cpu, &allowed)) continue;
    before = last;
    last = cpu;
  }
  if (before < 0) return;
  driver_ = before;
  programs_ = last;
}

void CpuPlacement::PinDriver() const {
  if (pinned()) Pin(0, driver_);
}

void CpuPlacement::Place(pid_t pid, bool with_driver) const {
  if (pinned()) Pin(pid, with_driver ? driver_ : programs_);
}

std::string CpuPlacement::Describe() const {
  if (!pinned()) return "not pinned: fewer than two CPUs allowed";
  return "driver on CPU " + std::to_string(driver_) + ", programs on CPU " +
         std::to_string(programs_);
}

}  // namespace bench
