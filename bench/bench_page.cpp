// Benchmark: what a record page costs the door. Runs the built door as a BBS starts it (pipes,
// no terminal, door.cfg /FD), browses forward from record 1 through many records, each page
// asked by a key, and takes the door's CPU (/proc/PID/task/*/schedstat) over the pages. Next to
// it, in turn, the floor: a minimal C pager (bench/floors/pager.c) that writes the same bytes,
// captured from the door's first pass, one write per key. The benchmark drives from one CPU and
// runs the door and the floor on another (CpuPlacement); the same pages on one CPU for all three
// follow, reported only: there a wake-up costs both programs no more than a task switch, so
// the ratio is the door's own work to the floor's. Usage: bench_page [rounds [records]].
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "bench_support.h"
#include "cpu_placement.h"
#include "verdict.h"

namespace {

// A key the caller sends, and the text that ends what the door answers with.
struct Step {
  std::string key;
  std::string prompt;
};

// A pass through `records` records from record 1: the keys after the first page has shown.
// Each record is page one, page two, then the MORE question; Enter answers it with "more".
std::vector<Step> PassKeys(int records) {
  std::vector<Step> steps;
  for (int k = 1; k <= records; ++k) {
    steps.push_back({" ", "Any Key to Continue"});
    steps.push_back({" ", "MORE"});
    if (k < records) steps.push_back({"\r", "Next Page"});
  }
  return steps;
}

// Pages in a pass: page two of each record and page one of all but the first (whose key is
// the record number's Enter, before the count starts). The MORE questions count with them.
int PassPages(int records) { return 2 * records - 1; }

// The counters of /proc/PID/io: bytes written and write() calls.
struct WriteCounts {
  uint64_t bytes = 0, calls = 0;
};
WriteCounts Writes(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/io");
  WriteCounts w;
  std::string name;
  uint64_t value = 0;
  while (in >> name >> value) {
    if (name == "wchar:") w.bytes = value;
    if (name == "syscw:") w.calls = value;
  }
  return w;
}

// True when the process sleeps (in its wait for the next key, once it has answered).
bool Sleeping(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(in, line);
  const size_t end = line.rfind(')');
  return end != std::string::npos && end + 2 < line.size() && line[end + 2] == 'S';
}

// Sends a key and waits until the door has answered it whole: the prompt has come, the door
// sleeps again and every byte it wrote since the key has been read. The answer; empty when
// it did not come.
std::string Answer(e2e::Child& door, const Step& step) {
  door.ClearOutput();
  const WriteCounts before = Writes(door.pid());
  door.Send(step.key);
  const bool whole = door.WaitUntil([&](const std::string& out) {
    return out.find(step.prompt) != std::string::npos && Sleeping(door.pid()) &&
           Writes(door.pid()).bytes - before.bytes == out.size();
  });
  return whole ? door.output() : std::string();
}

// Sends a key and waits for the answer a pass before gave; false when another came.
bool Expect(e2e::Child& c, const std::string& key, const std::string& answer) {
  c.ClearOutput();
  c.Send(key);
  return c.WaitUntil([&](const std::string& out) { return out.size() >= answer.size(); }) &&
         c.output() == answer;
}

// The door's browse, from the main menu to the first page of record 1, and back.
void StartBrowse(e2e::Child& door) {
  door.Send("b");
  door.WaitFor("Order : ");
}
const Step kRecordOne{"1\r", "Next Page"};
bool BackToMenu(e2e::Child& door) {
  door.Send("n\r");
  if (!door.WaitFor("End Of Medical Records")) return false;
  door.Send("\r");
  return door.WaitFor("Highlighted Letters");
}

struct Pass {
  double cpu_us_per_page = 0;
  double writes_per_key = 0;
  bool ok = false;
};

class PagerBench {
 public:
  PagerBench(int records, const std::string& pages_file)
      : records_(records), steps_(PassKeys(records)), pages_file_(pages_file) {}

  // The first pass: the door's answers, kept for the floor and for the passes after it.
  bool Capture(e2e::Child& door) {
    StartBrowse(door);
    answers_ = {Answer(door, kRecordOne)};
    if (answers_[0].empty()) return false;
    for (const Step& s : steps_) {
      answers_.push_back(Answer(door, s));
      if (answers_.back().empty()) return false;
    }
    std::ofstream out(pages_file_, std::ios::binary);
    for (const std::string& a : answers_) {
      const uint32_t n = static_cast<uint32_t>(a.size());
      const char length[4] = {static_cast<char>(n & 0xff), static_cast<char>(n >> 8 & 0xff),
                              static_cast<char>(n >> 16 & 0xff), static_cast<char>(n >> 24)};
      out.write(length, 4);
      out.write(a.data(), static_cast<std::streamsize>(a.size()));
    }
    return BackToMenu(door) && out.good();
  }

  // A pass of the door, which waits at the main menu, over the same records.
  Pass Door(e2e::Child& door) const {
    Pass p;
    StartBrowse(door);
    if (!Expect(door, kRecordOne.key, answers_[0])) return p;
    p.ok = Keys(door, p);
    return BackToMenu(door) ? p : Pass{};
  }

  // The floor: the pager started on the captured pages, sent the same keys, placed where the
  // door is.
  Pass Floor(const bench::CpuPlacement& cpus, bool with_driver) const {
    Pass p;
    e2e::Child pager(e2e::Child::Kind::Pipes, "/",
                     {std::string(BENCH_FLOOR_DIR) + "/floor_pager", pages_file_});
    cpus.Place(pager.pid(), with_driver);
    if (!pager.WaitUntil([&](const std::string& out) { return out == answers_[0]; })) return p;
    p.ok = Keys(pager, p);
    pager.CloseInput();
    pager.Wait();
    return p;
  }

  uint64_t BytesPerPass() const {
    uint64_t n = 0;
    for (size_t i = 1; i < answers_.size(); ++i) n += answers_[i].size();
    return n;
  }

 private:
  // The measured keys: every step of a pass, each answered as the first pass was.
  bool Keys(e2e::Child& c, Pass& p) const {
    const bench::ProcessCounts start = bench::Counts(c.pid());
    const WriteCounts writes = Writes(c.pid());
    for (size_t i = 0; i < steps_.size(); ++i)
      if (!Expect(c, steps_[i].key, answers_[i + 1])) return false;
    const bench::ProcessCounts end = bench::Counts(c.pid());
    p.cpu_us_per_page = static_cast<double>(end.cpu_ns - start.cpu_ns) / 1e3 / PassPages(records_);
    p.writes_per_key = static_cast<double>(Writes(c.pid()).calls - writes.calls) /
                       static_cast<double>(steps_.size());
    return start.ok && end.ok;
  }

  int records_;
  std::vector<Step> steps_;
  std::string pages_file_;
  std::vector<std::string> answers_;
};

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 15;
  const int records = argc > 2 ? std::atoi(argv[2]) : 140;
  bench::Verdict verdict("bench_page");
  const bench::CpuPlacement cpus;
  cpus.PinDriver();  // before any thread is started: they keep the driver's CPU
  const bench::DoorDirectory dir;
  PagerBench bench(records, (dir.path() / "pages.bin").string());

  e2e::Child door(e2e::Child::Kind::Pipes, dir.path().string(), bench::DoorCall());
  cpus.Place(door.pid());
  if (!bench::ToTheMenu(door) || !bench.Capture(door)) {
    std::fprintf(stderr, "the door did not page through %d records as expected\n", records);
    return 1;
  }
  bool ok = true;
  std::vector<double> door_writes, floor_writes;
  auto interleave = [&](int times, bool with_driver) {
    return bench::Interleave(
        times,
        [&] {
          const Pass p = bench.Door(door);
          ok = ok && p.ok;
          door_writes.push_back(p.writes_per_key);
          return p.cpu_us_per_page;
        },
        [&] {
          const Pass p = bench.Floor(cpus, with_driver);
          ok = ok && p.ok;
          floor_writes.push_back(p.writes_per_key);
          return p.cpu_us_per_page;
        });
  };
  const bench::Paired cpu = interleave(rounds, false);
  bench::Paired one_cpu;
  if (cpus.pinned()) {
    cpus.Place(door.pid(), true);
    one_cpu = interleave(std::max(3, rounds / 3), true);
  }
  if (!ok) {
    std::fprintf(stderr, "a pass did not get the first pass's bytes\n");
    return 1;
  }

  // The same pages with the local screen shown: the door with the sysop at a terminal.
  const bench::DoorDirectory shown_dir;
  e2e::Child shown(e2e::Child::Kind::PipesAndPty, shown_dir.path().string(), bench::DoorCall());
  Pass shown_pass;
  if (bench::ToTheMenu(shown)) shown_pass = bench.Door(shown);

  // Both doors leave by the menu's exit, as a caller would, and write their drop files back.
  for (e2e::Child* d : {&door, &shown}) {
    d->Send("e");
    d->Wait();
  }

  std::printf("\nbench_page: %d rounds of %d pages (%d records), door and floor in turn; %s\n",
              rounds, PassPages(records), records, cpus.Describe().c_str());
  verdict.Compare("bench_page.cpu_per_page", "CPU per page, no local screen shown",
                  bench::Median(cpu.figure), bench::Median(cpu.floor), "us");
  if (cpus.pinned()) {
    const double door_us = bench::Median(one_cpu.figure), floor_us = bench::Median(one_cpu.floor);
    verdict.Note("CPU per page, all on one CPU: door", door_us, "us");
    verdict.Note("CPU per page, all on one CPU: floor", floor_us, "us");
    verdict.Note("CPU per page, all on one CPU: ratio", floor_us > 0 ? door_us / floor_us : 0, "");
  }
  verdict.Note("bytes per page (the MORE question with it)",
               static_cast<double>(bench.BytesPerPass()) / PassPages(records), "bytes");
  verdict.Note("door's write() calls per key", bench::Median(door_writes), "calls");
  verdict.Note("floor's write() calls per key", bench::Median(floor_writes), "calls");
  if (shown_pass.ok)
    verdict.Note("CPU per page, local screen shown (one pass)", shown_pass.cpu_us_per_page, "us");
  else
    std::printf("the door with the local screen shown did not page as expected\n");
  return verdict.Finish();
}
