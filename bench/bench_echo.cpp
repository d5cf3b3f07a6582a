// Benchmark: how fast a typed key comes back, on each line a BBS hands the door: pipes, a pty
// (a BBS that runs its doors in one) and a TCP socket that speaks telnet. Types keys one at a
// time at the door's symptom prompt (each followed by a backspace, so the field never fills)
// and times each key's echo; in turn with each key, the same on the C echo floor
// (bench/floors/echo.c) started on the same kind of line. Usage: bench_echo [keys].
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench_support.h"
#include "verdict.h"

namespace {

using Kind = e2e::Child::Kind;

struct Channel {
  const char* name;  // the figure keys' middle part
  Kind kind;
};

constexpr Channel kChannels[] = {{"pipe", Kind::Pipes}, {"pty", Kind::Pty}, {"telnet", Kind::Tcp}};

// The client's side of the telnet options the door offers on a bare socket (WILL ECHO, WILL
// SGA, WILL BINARY, DO BINARY): agreed to, as a telnet client agrees.
const std::string kTelnetAnswer{'\xff', '\xfd', 1, '\xff', '\xfd', 3,
                                '\xff', '\xfd', 0, '\xff', '\xfb', 0};

// One side of a channel: a process, the next key to type, and whether its echo needs erasing.
struct Side {
  std::unique_ptr<e2e::Child> child;
  bool erase = false;
  int typed = 0;
  bool lost = false;  // an echo did not come back

  // Milliseconds from sending one key until its echo has arrived.
  double Key() {
    if (lost) return 0;
    const std::string key(1, static_cast<char>('a' + typed++ % 26));
    child->ClearOutput();
    const auto start = std::chrono::steady_clock::now();
    child->Send(key);
    lost = !child->WaitFor(key, std::chrono::seconds(5));
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (erase && !lost) {
      child->Send("\b");
      lost = !child->WaitFor("\b \b", std::chrono::seconds(5));
    }
    // A typist's pace: the door's input loop sees each key on its own.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return ms;
  }
};

// The door at the symptom prompt of Diagnose, called as a BBS calls it on this kind of line.
bool DoorAtThePrompt(Side& door, const bench::DoorDirectory& dir, Kind kind) {
  door.child = std::make_unique<e2e::Child>(kind, dir.path().string(), bench::DoorCall());
  door.erase = true;
  if (kind == Kind::Tcp) {
    if (!door.child->WaitFor(std::string{'\xff', '\xfb', 1})) return false;
    door.child->Send(kTelnetAnswer);
  }
  if (!bench::ToTheMenu(*door.child)) return false;
  door.child->Send("a");
  return door.child->WaitFor("Symptom #1 : ");
}

bool FloorReady(Side& floor, Kind kind) {
  floor.child = std::make_unique<e2e::Child>(kind, "/",
                                             std::vector<std::string>{bench::FloorProgram("echo")});
  return floor.child->WaitFor("+");
}

}  // namespace

int main(int argc, char** argv) {
  const int keys = argc > 1 ? std::atoi(argv[1]) : 500;
  bench::Verdict verdict("bench_echo");
  const bench::DoorDirectory dir;
  for (const Channel& channel : kChannels) {
    Side door, floor;
    if (!DoorAtThePrompt(door, dir, channel.kind) || !FloorReady(floor, channel.kind)) {
      std::fprintf(stderr,
                   "%s: the door did not reach the symptom prompt or the floor did not start\n",
                   channel.name);
      return 1;
    }
    const bench::Paired ms = bench::Interleave(
        keys, [&] { return door.Key(); }, [&] { return floor.Key(); });
    if (door.lost || floor.lost) {
      std::fprintf(stderr, "%s: an echo did not come back\n", channel.name);
      return 1;
    }
    const std::string name = channel.name;
    const std::string key = "bench_echo." + name;
    verdict.Compare(key + ".median", name + ": key to echo, median of " + std::to_string(keys),
                    bench::Median(ms.figure), bench::Median(ms.floor), "ms");
    verdict.Compare(key + ".p99", name + ": key to echo, p99", bench::Percentile(ms.figure, 0.99),
                    bench::Percentile(ms.floor, 0.99), "ms");
    verdict.Note(name + ": door's slowest echo", bench::Percentile(ms.figure, 1.0), "ms");
  }
  return verdict.Finish();
}
