// Where a benchmark's programs run. Left to the scheduler, a floor program started for each
// pass and the long-lived door land on CPUs of their own next to the benchmark that drives
// them, differently from one run to the next; on a virtual machine a wake-up across CPUs can
// cost more than a page's work, so the ratio would measure placement. Pinned, the driver keeps
// one CPU and each measured program another, the same one for the door and for its floor.
#pragma once

#include <sys/types.h>

#include <string>

namespace bench {

class CpuPlacement {
 public:
  // Takes the last two CPUs this process may use; with fewer, nothing is pinned.
  CpuPlacement();
  bool pinned() const { return programs_ >= 0; }
  // Pins the calling process to the driver's CPU.
  void PinDriver() const;
  // Puts a measured program on the programs' CPU (or, `with_driver`, on the driver's: all on
  // one CPU, where a wake-up is a switch and no more).
  void Place(pid_t pid, bool with_driver = false) const;
  // "driver on CPU 13, programs on CPU 14", or why nothing is pinned.
  std::string Describe() const;

 private:
  int driver_ = -1, programs_ = -1;
};

}  // namespace bench
