// Starting, settling and counting the idle benchmarks' doors and floors.
#include "idle_nodes.h"

#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <fstream>
#include <numeric>
#include <string>
#include <thread>

namespace bench {

namespace {

// The one flag a signal handler may set.
volatile std::sig_atomic_t interrupted = 0;

void OnInterrupt(int) { interrupted = 1; }

// What a BBS hands a door: standard I/O, a limit of descriptors as it had, and nothing else.
// The child helper's own lines are close-on-exec; the benchmark's other descriptors (its
// readers of /proc among them) are not, so all above standard error are closed here. The
// child dies with the benchmark.
bool AsBbsChild(rlim_t nofile) {
  if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0) return false;
  struct rlimit limit {};
  if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && nofile < limit.rlim_cur) {
    limit.rlim_cur = nofile;
    setrlimit(RLIMIT_NOFILE, &limit);
  }
  close_range(3, ~0U, 0);
  return true;
}

char StateOf(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const size_t paren = text.rfind(')');
  return paren == std::string::npos || paren + 2 >= text.size() ? '?' : text[paren + 2];
}

void CountStart(IdleProcess& p) {
  p.counted_from = Clock::now();
  p.start = Counts(p.child->pid());
}

void CountEnd(IdleProcess& p) {
  p.end = Counts(p.child->pid());
  p.counted_to = Clock::now();
}

// Takes doors [from, to) to the main menu with `workers` threads: the ones that got there.
size_t TakeToTheMenu(std::vector<IdleProcess>& doors, size_t from, size_t to, int workers);

}  // namespace

void CatchInterrupts() {
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) std::signal(sig, OnInterrupt);
}

bool Interrupted() { return interrupted != 0; }

bool SleepUntil(Clock::time_point at) {
  while (!Interrupted()) {
    const auto now = Clock::now();
    if (now >= at) return true;
    std::this_thread::sleep_for(
        std::min<Clock::duration>(at - now, std::chrono::milliseconds(200)));
  }
  return false;
}

std::unique_ptr<e2e::Child> StartDoor(const DoorDirectory& dir, rlim_t nofile) {
  return std::make_unique<e2e::Child>(e2e::Child::Kind::Pipes, dir.path().string(), DoorCall(),
                                      std::vector<std::string>{}, 25, 80,
                                      [nofile] { return AsBbsChild(nofile); });
}

std::unique_ptr<e2e::Child> StartFloor(rlim_t nofile) {
  return std::make_unique<e2e::Child>(
      e2e::Child::Kind::Pipes, "/", std::vector<std::string>{POLL_FLOOR_BINARY},
      std::vector<std::string>{}, 25, 80, [nofile] { return AsBbsChild(nofile); });
}

bool WaitAsleep(pid_t pid, std::chrono::milliseconds limit) {
  const auto end = Clock::now() + limit;
  while (StateOf(pid) != 'S') {
    if (Clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

size_t ToTheMenuAll(std::vector<IdleProcess>& doors, int workers) {
  return TakeToTheMenu(doors, 0, doors.size(), workers);
}

size_t StartToTheMenuAll(std::vector<IdleProcess>& doors, int workers, size_t batch,
                         const DoorStarter& start) {
  size_t reached = 0;
  for (size_t from = 0; from < doors.size() && !Interrupted(); from += batch) {
    const size_t to = std::min(doors.size(), from + std::max<size_t>(batch, 1));
    // This thread starts them, not a worker: a child's PR_SET_PDEATHSIG fires when the thread
    // that forked it ends, and the workers end with each batch.
    for (size_t i = from; i < to && !Interrupted(); ++i) doors[i].child = start(i);
    reached += TakeToTheMenu(doors, from, to, workers);
  }
  return reached;
}

namespace {

size_t TakeToTheMenu(std::vector<IdleProcess>& doors, size_t from, size_t to, int workers) {
  std::atomic<size_t> next{from}, reached{0};
  auto work = [&] {
    for (size_t i = next++; i < to && !Interrupted(); i = next++) {
      IdleProcess& d = doors[i];
      if (!d.child || d.child->pid() <= 0) continue;
      std::vector<Mark> marks;
      if (!ToTheMenu(*d.child, std::chrono::seconds(60), &marks)) continue;
      // The last key went the moment the title's Enter prompt had appeared.
      const auto last = std::find_if(marks.begin(), marks.end(), [](const Mark& m) {
        return m.what == "the title's Enter prompt";
      });
      d.quiet_from = last == marks.end() ? Clock::now() : last->at;
      if (!WaitAsleep(d.child->pid(), std::chrono::seconds(10))) continue;
      CountStart(d);
      d.child->ClearOutput();
      d.ready = d.start.ok;
      if (d.ready) ++reached;
    }
  };
  std::vector<std::thread> threads;
  for (int i = 0; i < std::max(1, workers); ++i) threads.emplace_back(work);
  for (auto& t : threads) t.join();
  return reached;
}

}  // namespace

void CountFloors(std::vector<IdleProcess>& floors) {
  for (IdleProcess& f : floors) {
    if (!WaitAsleep(f.child->pid(), std::chrono::seconds(10))) continue;
    f.quiet_from = Clock::now();
    CountStart(f);
    f.ready = f.start.ok;
  }
}

bool CountEnds(std::vector<IdleProcess>& doors, std::vector<IdleProcess>& floors,
               Clock::duration length) {
  std::vector<size_t> order(doors.size());
  std::iota(order.begin(), order.end(), 0);
  std::sort(order.begin(), order.end(),
            [&](size_t a, size_t b) { return doors[a].quiet_from < doors[b].quiet_from; });
  for (size_t i : order) {
    if (!doors[i].ready) continue;
    if (!SleepUntil(doors[i].quiet_from + length)) return false;
    CountEnd(doors[i]);
    if (i < floors.size() && floors[i].ready) CountEnd(floors[i]);
  }
  // Floors without a door of their own (none when the counts match) end with the last door.
  for (size_t i = doors.size(); i < floors.size(); ++i)
    if (floors[i].ready) CountEnd(floors[i]);
  return true;
}

void CountStartsNow(std::vector<IdleProcess>& processes) {
  for (IdleProcess& p : processes)
    if (p.ready) CountStart(p);
}

void CountEndsNow(std::vector<IdleProcess>& processes) {
  for (IdleProcess& p : processes)
    if (p.ready) CountEnd(p);
}

IdleFigures Figures(const std::vector<IdleProcess>& processes) {
  IdleFigures f;
  for (const IdleProcess& p : processes) {
    if (!p.ready || !p.end.ok || p.counted_to <= p.counted_from) continue;
    const double seconds = std::chrono::duration<double>(p.counted_to - p.counted_from).count();
    const long pss = PssKb(p.child->pid());
    if (pss <= 0) continue;  // gone: a process that has ended has no pages
    f.wakeups_per_minute += static_cast<double>(p.end.switches - p.start.switches) / seconds * 60;
    f.core_percent += static_cast<double>(p.end.cpu_ns - p.start.cpu_ns) / 1e9 / seconds * 100;
    f.pss_kb += static_cast<double>(pss);
    ++f.count;
  }
  if (f.count > 0) {
    const double n = static_cast<double>(f.count);
    f.wakeups_per_minute /= n;
    f.core_percent /= n;
    f.pss_kb /= n;
  }
  return f;
}

rlim_t RaiseDescriptorLimit() {
  struct rlimit limit {};
  getrlimit(RLIMIT_NOFILE, &limit);
  const rlim_t previous = limit.rlim_cur;
  rlim_t most = limit.rlim_max;
  std::ifstream open_max("/proc/sys/fs/nr_open");
  rlim_t kernel = 0;
  if (open_max >> kernel && kernel > most) {
    struct rlimit raised {
      kernel, kernel
    };
    if (setrlimit(RLIMIT_NOFILE, &raised) == 0) return previous;
  }
  limit.rlim_cur = most;
  setrlimit(RLIMIT_NOFILE, &limit);
  return previous;
}

}  // namespace bench
