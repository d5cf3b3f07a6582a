// Benchmark: how fast a typed key comes back. Types keys one at a time at the door's symptom
// prompt (each followed by a backspace, so the field never fills) and times each key's echo,
// next to a minimal echo program on the same kind of channel (pipes, new session).
// Usage: bench_echo [keys]. Prints a table.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "bench_support.h"

namespace {

// Read a byte, write it back, until the input ends: the least an echo can cost.
int EchoLoop() {
  char c;
  while (read(0, &c, 1) == 1)
    if (write(1, &c, 1) != 1) return 1;
  return 0;
}

// Milliseconds from sending each key until its echo has arrived; empty when one never came.
std::vector<double> TimeKeys(e2e::Child& c, int keys, bool erase) {
  std::vector<double> latencies;
  for (int i = 0; i < keys; ++i) {
    const std::string key(1, static_cast<char>('a' + i % 26));
    c.ClearOutput();
    const auto start = std::chrono::steady_clock::now();
    c.Send(key);
    if (!c.WaitFor(key, std::chrono::seconds(5))) return {};
    latencies.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
            .count());
    if (erase) {
      c.Send("\b");
      if (!c.WaitFor("\b \b", std::chrono::seconds(5))) return {};
    }
    // A typist's pace: the door's input loop sees each key on its own.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return latencies;
}

std::vector<std::string> Row(const std::string& what, const std::vector<double>& ms) {
  return {what, std::to_string(ms.size()), bench::Fixed(bench::Percentile(ms, 0.5), 3),
          bench::Fixed(bench::Percentile(ms, 0.99), 3),
          bench::Fixed(bench::Percentile(ms, 1.0), 3)};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::string(argv[1]) == "--echo") return EchoLoop();
  const int keys = argc > 1 ? std::atoi(argv[1]) : 500;

  const bench::DoorDirectory dir;
  e2e::Child door(e2e::Child::Kind::Pipes, dir.path().string(), bench::DoorCall());
  if (!bench::ToTheMenu(door)) {
    std::fprintf(stderr, "the door did not reach the main menu\n");
    return 1;
  }
  door.Send("a");
  if (!door.WaitFor("Symptom #1 : ")) {
    std::fprintf(stderr, "no symptom prompt\n");
    return 1;
  }
  const std::vector<double> door_ms = TimeKeys(door, keys, true);

  e2e::Child echo(e2e::Child::Kind::Pipes, "/", {bench::SelfExe(), "--echo"});
  const std::vector<double> echo_ms = TimeKeys(echo, keys, false);
  if (door_ms.empty() || echo_ms.empty()) {
    std::fprintf(stderr, "an echo did not come back\n");
    return 1;
  }
  bench::PrintTable(
      "Key echo on pipes, milliseconds from the key sent to its echo read",
      {"program", "keys", "median", "p99", "worst"},
      {Row("door at the symptom prompt", door_ms), Row("minimal echo (read, write)", echo_ms)});
  return 0;
}
