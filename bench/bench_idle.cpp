// Benchmark: what an idle node costs, and how fast a typed key is echoed.
// Runs the built door on pipes as a BBS would, idles it at the main menu, then types at a
// line prompt. Prints figures; it is not a test.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "e2e/child_process.h"

namespace {

// Time on a CPU, in nanoseconds as the scheduler counts it (finer than the clock ticks).
double CpuSeconds(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/schedstat");
  double ns = 0;
  stat >> ns;
  return ns / 1e9;
}

void WriteLines(const std::filesystem::path& path, const std::vector<std::string>& lines) {
  std::ofstream out(path, std::ios::binary);
  for (const auto& l : lines) out << l << "\r\n";
}

}  // namespace

int main(int argc, char** argv) {
  const int idle_seconds = argc > 1 ? std::atoi(argv[1]) : 30;
  char pattern[] = "/tmp/curalex-bench-XXXXXX";
  const std::filesystem::path dir = mkdtemp(pattern);
  const std::string data = std::string(CURALEX_SOURCE_DIR) + "/data/";
  std::filesystem::copy_file(data + "cur.ans", dir / "cur.ans");
  std::system((std::string(CURALEX_DB_BINARY) + " build " + data + "illnesses.txt " +
               (dir / "curalex.dat").string())
                  .c_str());
  WriteLines(dir / "door.cfg", {"DOOR.SYS", "Bench BBS", "Bench", "Sysop"});
  std::vector<std::string> door(52, "");
  door[0] = "COM1:";
  door[1] = "19200";
  door[9] = "BENCH CALLER";
  door[18] = "120";
  door[19] = "GR";
  WriteLines(dir / "DOOR.SYS", door);

  e2e::Child c(e2e::Child::Kind::Pipes, dir.string(), {CURALEX_BINARY, "door.cfg", "/FD"});
  c.WaitFor("\x1b[6n");
  c.Send("\x1b[1;1R");
  c.WaitFor("to Continue");
  c.Send("\r");
  c.WaitFor("MEDICAL REFERENCE");
  c.Send("\r");
  c.WaitFor("Highlighted");

  const double before = CpuSeconds(c.pid());
  std::this_thread::sleep_for(std::chrono::seconds(idle_seconds));
  const double used = CpuSeconds(c.pid()) - before;

  c.Send("a");
  c.WaitFor("Symptom #1 : ");
  std::vector<double> latencies;
  for (int i = 0; i < 60; ++i) {
    const char key = static_cast<char>('a' + i % 26);
    c.ClearOutput();
    const auto start = std::chrono::steady_clock::now();
    c.Send(std::string(1, key));
    c.WaitFor(std::string(1, key), std::chrono::seconds(2));
    latencies.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
            .count());
    std::this_thread::sleep_for(std::chrono::milliseconds(15));
  }
  std::sort(latencies.begin(), latencies.end());
  c.Send("\x08\r");

  std::printf(
      "idle at the main menu: %.4f CPU seconds in %d s = %.4f CPU seconds per minute (target < "
      "0.06)\n",
      used, idle_seconds, used * 60.0 / idle_seconds);
  std::printf(
      "key echo over %zu keys: median %.2f ms, 90th percentile %.2f ms, worst %.2f ms (target "
      "median < 2)\n",
      latencies.size(), latencies[latencies.size() / 2], latencies[latencies.size() * 9 / 10],
      latencies.back());
  std::filesystem::remove_all(dir);
  return 0;
}
