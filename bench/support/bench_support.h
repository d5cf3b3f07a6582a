// What the benchmarks share: a door directory to run the built door in, the caller's way to
// the main menu, what /proc tells of a process, order statistics and a plain table.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "e2e/child_process.h"

namespace bench {

// A temporary directory with the shipped title screens, a database built by the tool, a
// door.cfg and a DOOR.SYS for node `node`; removed with the object.
class DoorDirectory {
 public:
  explicit DoorDirectory(int node = 1);
  // Another node's directory whose database and screens are hard links to this one's, so
  // the nodes share them in the page cache as nodes in one door directory would.
  DoorDirectory(const DoorDirectory& shared, int node);
  ~DoorDirectory();
  DoorDirectory(const DoorDirectory&) = delete;
  DoorDirectory& operator=(const DoorDirectory&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  void WriteDropFiles(int node) const;
  std::filesystem::path path_;
};

// The door as a BBS calls it: on pipes, no terminal, door.cfg /FD.
std::vector<std::string> DoorCall();

// When each step of the way to the menu appeared: what the door showed, and when.
struct Mark {
  std::string what;
  std::chrono::steady_clock::time_point at;
};

// Answers both terminal probes (a CP437 terminal) and both Enter prompts the moment each
// appears; false when one did not come within `limit` each. marks, when given, gets the
// moment each appeared.
bool ToTheMenu(e2e::Child& door, std::chrono::milliseconds limit = std::chrono::seconds(20),
               std::vector<Mark>* marks = nullptr);

// The program's own file, to run it again as a helper process (a floor to compare with).
std::string SelfExe();
// The built C floor program bench/floors/NAME.c.
std::string FloorProgram(const std::string& name);

// What the kernel has counted for a process, summed over its threads.
struct ProcessCounts {
  uint64_t cpu_ns = 0;    // time on a CPU, as the scheduler counts it
  uint64_t switches = 0;  // voluntary + involuntary context switches: its wake-ups
  bool ok = false;
};
ProcessCounts Counts(pid_t pid);
// Proportional set size in kB (shared pages divided among their users); -1 when unknown.
long PssKb(pid_t pid);

// The value below which `fraction` of the samples lie (nearest rank); 0 when there are none.
double Percentile(std::vector<double> samples, double fraction);

// Prints a table: a title, the header row and rows of cells, columns padded to fit.
void PrintTable(const std::string& title, const std::vector<std::string>& header,
                const std::vector<std::vector<std::string>>& rows);
// A number with `decimals` places.
std::string Fixed(double value, int decimals);

}  // namespace bench
