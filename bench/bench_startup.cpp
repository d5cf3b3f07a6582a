// Benchmark: how long a caller waits for the door. Starts the built door on pipes as a BBS
// would, answers every probe and prompt the moment it appears, and times exec to the first
// byte, to each prompt on the way and to the main menu (its prompt drawn). Usage:
// bench_startup [runs]. Prints a table of the median, fastest and slowest run.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench_support.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

std::vector<std::string> Row(const std::string& what, const std::vector<double>& ms) {
  return {what, bench::Fixed(bench::Percentile(ms, 0.5), 1),
          bench::Fixed(bench::Percentile(ms, 0.0), 1), bench::Fixed(bench::Percentile(ms, 1.0), 1)};
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::atoi(argv[1]) : 10;
  const bench::DoorDirectory dir;
  std::vector<std::string> steps{"the first byte"};
  std::vector<std::vector<double>> ms(1);
  for (int run = 0; run < runs; ++run) {
    // From just before the fork: the BBS's exec, as the caller sees it.
    const Clock::time_point start = Clock::now();
    e2e::Child door(e2e::Child::Kind::Pipes, dir.path().string(), bench::DoorCall());
    // Each WaitFor of a text never sent reads once, returning as soon as anything arrives.
    while (door.output().empty()) {
      if (Clock::now() - start > std::chrono::seconds(20)) return 1;
      door.WaitFor("\x01never", std::chrono::milliseconds(1));
    }
    ms[0].push_back(Ms(start, Clock::now()));
    std::vector<bench::Mark> marks;
    if (!bench::ToTheMenu(door, std::chrono::seconds(20), &marks)) {
      std::fprintf(stderr, "run %d: the door did not reach the main menu\n", run + 1);
      return 1;
    }
    for (size_t i = 0; i < marks.size(); ++i) {
      if (ms.size() <= i + 1) {
        steps.push_back(marks[i].what);
        ms.emplace_back();
      }
      ms[i + 1].push_back(Ms(start, marks[i].at));
    }
    door.Send("e");
    door.Wait();
  }
  std::vector<std::vector<std::string>> rows;
  for (size_t i = 0; i < steps.size(); ++i) rows.push_back(Row(steps[i], ms[i]));
  bench::PrintTable("Start-up on pipes over " + std::to_string(runs) +
                        " runs, every prompt answered at once: milliseconds from exec",
                    {"to", "median", "fastest", "slowest"}, rows);
  // A wait that misses the answer to a probe costs whole seconds: count the runs it hit.
  const std::vector<double>& menu = ms.back();
  const double fastest = bench::Percentile(menu, 0.0);
  int slow = 0;
  for (double m : menu) slow += m > fastest + 500 ? 1 : 0;
  std::printf("%d of %d runs reached the main menu more than 0.5 s after the fastest\n", slow,
              runs);
  return 0;
}
