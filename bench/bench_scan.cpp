// Benchmark: the diagnose and keyword scans over a 100,000-record curalex.dat that match
// nothing, next to grep -c -F of an absent string on the same file. Prints figures.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "curalex/application.h"
#include "support/fakes.h"

namespace {

double Seconds(const std::function<void()>& run) {
  const auto start = std::chrono::steady_clock::now();
  run();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The door on fakes: the caller's entries arrive at once and no time passes.
struct Bench {
  fakes::FakeClock clock;
  platform::LocalScreen screen;
  fakes::NullPresenter presenter;
  fakes::FakeKeyboard keyboard{clock};
  fakes::FakeTransportFactory transports{clock};
  fakes::FakeShell shell{clock};
  fakes::FakeEnvironment env;
  fakes::FakeMachine machine;
  platform::RealFileSystem files;
  platform::Platform platform;
  lintel::Door door;
  curalex::Application app;
  explicit Bench(const std::filesystem::path& dir)
      : platform{clock, screen,  presenter, keyboard, transports, shell,
                 env,   machine, files,     dir,      nullptr},
        door(platform, {"LOCAL"}),
        app(door) {
    auto& s = door.state();
    s.LocalMode = true;
    s.LocalDisplay = 0;
    s.DoorStarted = true;
    s.TimeLeftAtEntry = 999;
    s.TimeLeft = 999;
    s.InactivityLimit = 15000;
  }
};

}  // namespace

int main(int argc, char** argv) {
  const int records = argc > 1 ? std::atoi(argv[1]) : 100000;
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "curalex-bench-scan";
  std::filesystem::create_directories(dir);
  const std::filesystem::path dat = dir / "curalex.dat";
  {
    std::ofstream out(dat, std::ios::binary);
    for (int i = 0; i < records; ++i) {
      curalex::IllnessRecord r;
      r.Blank();
      r.Set(curalex::IllnessRecord::kIllnessName, "ILLNESS NUMBER " + std::to_string(i));
      for (size_t k = 1; k <= 12; ++k)
        r.SetLine(curalex::IllnessRecord::kDefinition, k,
                  "A DEFINITION LINE OF TEXT " + std::to_string(k));
      for (size_t k = 1; k <= 10; ++k)
        r.SetLine(curalex::IllnessRecord::kSymptoms, k, "SYMPTOM LINE " + std::to_string(k * i));
      out.write(r.bytes.data(), static_cast<std::streamsize>(r.bytes.size()));
    }
  }
  std::system(
      ("cat " + dat.string() + " > /dev/null").c_str());  // warm the page cache for all three

  Bench diagnose(dir);
  diagnose.keyboard.Type("zzqx absent\ryyqx absent\r\r");
  const double diagnose_s = Seconds([&] { diagnose.app.Diagnose(); });
  Bench search(dir);
  search.keyboard.Type("zzqx absent\r\r");
  const double search_s = Seconds([&] { search.app.KeywordSearch(); });
  const double grep_s = Seconds(
      [&] { std::system(("grep -c -F 'ZZQX ABSENT' " + dat.string() + " > /dev/null").c_str()); });
  std::printf("%d records (%.0f MB)\n", records, records * 2770.0 / 1e6);
  std::printf("diagnose scan, no match: %.3f s (%.2f x grep)\n", diagnose_s, diagnose_s / grep_s);
  std::printf("keyword scan, no match:  %.3f s (%.2f x grep)\n", search_s, search_s / grep_s);
  std::printf("grep -c -F absent:       %.3f s\n", grep_s);
  std::filesystem::remove_all(dir);
  return 0;
}
