// Benchmark: what a sysop chat costs per byte the caller types, over the fakes: one megabyte
// of chat as words (wrapped at every row) and one without a blank (never wrapped). The bytes
// sent to the caller and the CPU, per byte typed, each next to the C floor
// bench/floors/chat.c (the same echo with the words wrapped, done as plainly as it can be),
// run in turn with the door. Usage: bench_chat [bytes [rounds]].
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench_support.h"
#include "fake_door.h"
#include "verdict.h"

extern char** environ;

namespace {

// A remote caller on the fakes, as a BBS hands one over.
struct Bench : bench::FakeDoor {
  explicit Bench(const std::filesystem::path& dir) : FakeDoor(dir, {"DOOR.CFG", "/FD"}) {
    fakes::ConnectCall(door, {.minutes = 999});
  }
  void Caller(const std::string& bytes, int64_t at) {
    for (char c : bytes) transports.line().incoming.push_back({at, static_cast<unsigned char>(c)});
  }
};

double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// One run of a chat, or of its floor: CPU seconds and the bytes the caller was sent.
struct Run {
  double seconds = -1;
  size_t sent = 0;
};

// A chat in which the caller types `typed`, all of it waiting at once; the sysop's Esc comes
// a minute later, and the caller's Enter ends the prompt after it.
Run Chat(const std::filesystem::path& dir, const std::string& typed) {
  Bench b(dir);
  b.Caller(typed, 0);
  b.keyboard.Press(platform::Key::Esc, 60'000);
  b.Caller("\r", 61'000);
  const double start = CpuSeconds();
  b.door.HandleSysopKey(platform::Key::F10);
  return {CpuSeconds() - start, b.transports.line().sent.size()};
}

double Seconds(const timeval& t) {
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
}

// The floor echoes the text this many times over in one run, so that its start (about a
// millisecond of CPU) and its first touch of the text weigh little next to the echo.
constexpr int kFloorPasses = 16;

// The floor program on the file `typed`, echoed `passes` times to the file `echo`: its CPU
// (user and system, as the kernel counted it at its exit) and the size of its echo.
Run Floor(const std::string& typed, const std::string& echo, int passes) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, echo.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  const std::string program = bench::FloorProgram("chat");
  std::string times = std::to_string(passes);
  char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(typed.c_str()),
                  times.data(), nullptr};
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  rusage usage{};
  if (spawned != 0 || wait4(pid, &status, 0, &usage) != pid || status != 0) return {};
  const size_t size = echo == "/dev/null" ? 0 : std::filesystem::file_size(echo);
  return {Seconds(usage.ru_utime) + Seconds(usage.ru_stime), size};
}

}  // namespace

int main(int argc, char** argv) {
  const size_t bytes = argc > 1 ? static_cast<size_t>(std::atol(argv[1])) : 1u << 20;
  const int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("curalex-bench-chat-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);

  std::string words;
  while (words.size() < bytes) words += "the quick brown fox jumps over the lazy dog ";
  words.resize(bytes);
  struct Text {
    const char* name;
    std::string typed;
  };
  const Text texts[] = {{"words", words}, {"unbroken", std::string(bytes, 'x')}};

  bench::Verdict verdict("bench_chat");
  verdict.Note("chat input from the caller", static_cast<double>(bytes), "bytes");
  bool failed = false;
  for (const Text& t : texts) {
    const std::string typed = (dir / (std::string(t.name) + ".txt")).string();
    std::ofstream(typed, std::ios::binary) << t.typed;
    // The floor's echo once, to count its bytes; then its runs are timed with the echo going
    // to /dev/null, as the door's goes to memory.
    const Run floor = Floor(typed, (dir / "echo").string(), 1);
    Run door;
    const bench::Paired seconds = bench::Interleave(
        rounds,
        [&] {
          door = Chat(dir, t.typed);
          return door.seconds;
        },
        [&] {
          const Run timed = Floor(typed, "/dev/null", kFloorPasses);
          failed |= timed.seconds < 0;
          return timed.seconds / kFloorPasses;
        });
    if (failed || floor.seconds < 0) {
      failed = true;
      break;
    }
    const std::string name = t.name;
    const double per = static_cast<double>(bytes);
    verdict.Compare("bench_chat." + name + ".bytes", name + ": bytes sent per byte typed",
                    static_cast<double>(door.sent) / per, static_cast<double>(floor.sent) / per,
                    "bytes");
    verdict.Compare("bench_chat." + name + ".cpu",
                    name + ": CPU per byte typed, median of " + std::to_string(rounds),
                    bench::Median(seconds.figure) / per * 1e9,
                    bench::Median(seconds.floor) / per * 1e9, "ns");
  }
  std::filesystem::remove_all(dir);
  if (failed) {
    std::fprintf(stderr, "the chat floor did not run\n");
    return 1;
  }
  return verdict.Finish();
}
