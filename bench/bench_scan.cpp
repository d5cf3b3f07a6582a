// Benchmark: the diagnose and keyword scans over a 100,000-record curalex.dat that match
// nothing, next to an mmap + memmem scan of the same file for the same words: the floor. The
// words begin with letters that are everywhere in the records (S, L), so a scan cannot skip
// ahead on a rare first byte. Usage: bench_scan [records]. Prints a table.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_support.h"
#include "curalex/application.h"
#include "fake_door.h"
#include "lintel/text.h"

namespace {

double Seconds(const std::function<void()>& run) {
  const auto start = std::chrono::steady_clock::now();
  run();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The door on fakes: the caller's entries arrive at once and no time passes.
struct Bench : bench::FakeDoor {
  curalex::Application app;
  explicit Bench(const std::filesystem::path& dir) : FakeDoor(dir, {"LOCAL"}), app(door) {
    fakes::ConnectCall(door, {.local = true, .minutes = 999, .local_display = false});
  }
};

// How many times each word occurs in the file, by memmem over a private mapping of it.
size_t MemmemCount(const std::filesystem::path& file, const std::vector<std::string>& words) {
  const int fd = open(file.c_str(), O_RDONLY);
  struct stat st {};
  if (fd < 0 || fstat(fd, &st) != 0) return 0;
  const size_t size = static_cast<size_t>(st.st_size);
  void* map = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
  close(fd);
  if (map == MAP_FAILED) return 0;
  const char* base = static_cast<const char*>(map);
  size_t found = 0;
  for (const std::string& w : words) {
    const char* at = base;
    const char* end = base + size;
    while (const void* hit = memmem(at, static_cast<size_t>(end - at), w.data(), w.size())) {
      ++found;
      at = static_cast<const char*>(hit) + 1;
    }
  }
  munmap(map, size);
  return found;
}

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
      ("cat " + dat.string() + " > /dev/null").c_str());  // warm the page cache for every scan

  // Typed in lower case; the door compares in upper case, as the records hold their text.
  const std::string symptom1 = "SWELLING", symptom2 = "LIMPING", keyword = "SEVERE PAIN";
  Bench diagnose(dir);
  diagnose.keyboard.Type(lintel::Lower(symptom1) + "\r" + lintel::Lower(symptom2) + "\r\r");
  const double diagnose_s = Seconds([&] { diagnose.app.Diagnose(); });
  Bench search(dir);
  search.keyboard.Type(lintel::Lower(keyword) + "\r\r");
  const double search_s = Seconds([&] { search.app.KeywordSearch(); });
  size_t hits = 0;
  const double floor2_s = Seconds([&] { hits += MemmemCount(dat, {symptom1, symptom2}); });
  const double floor1_s = Seconds([&] { hits += MemmemCount(dat, {keyword}); });
  if (hits != 0)
    std::fprintf(stderr, "the words occur %zu times: the scans are not of a miss\n", hits);

  const double mb = static_cast<double>(std::filesystem::file_size(dat)) / 1e6;
  auto row = [&](const std::string& what, double s, double floor_s) {
    return std::vector<std::string>{what, bench::Fixed(s * 1e3, 1), bench::Fixed(mb / s, 0),
                                    bench::Fixed(s / floor_s, 2)};
  };
  bench::PrintTable(std::to_string(records) + " records (" + bench::Fixed(mb, 0) +
                        " MB, in the page cache), no match",
                    {"scan", "ms", "MB/s", "x memmem"},
                    {row("diagnose: " + symptom1 + " + " + symptom2, diagnose_s, floor2_s),
                     row("mmap + memmem of both symptoms", floor2_s, floor2_s),
                     row("keyword: " + keyword, search_s, floor1_s),
                     row("mmap + memmem of the keyword", floor1_s, floor1_s)});
  std::filesystem::remove_all(dir);
  return 0;
}
