// Benchmark: the Diagnose and KeyWord Search scans as a caller sees them, next to a plain
// mmap + memmem of the same file for the same words (the C floor, bench/floors/scan_floor.c).
//
// The built door runs on pipes as a BBS starts it (door.cfg /FD) in a door directory with the
// shipped synonym table and warning list. A figure is the time from the caller's Enter after
// the second symptom (or the keyword) to the first record page arriving, or the answer that
// nothing matched. The floor is a process on pipes too: from the query's line sent to its
// answer read, it maps the file afresh and counts every occurrence of each form the door
// searches for (the entries and their other forms from the synonym table), each over the
// whole file. Door and floor take turns, on files of 10 thousand, 100 thousand and 1 million
// records made from the starter database's records (each a starter record with its name and
// definition and as many symptom lines drawn from all the starter records' symptom lines),
// read once before each case so both find them in the page cache.
//
// Misses: FEVER (in about a third of the records) with TINGLING TOES (in none; searched also
// as PINS AND NEEDLES TOES), and the keyword TUMOUR (in none; also TUMOR). Hits: the same
// entries, with the last record of the file holding them, so both scan the whole file.
//
// Usage: bench_scan [rounds [largest]]: rounds of each case (5), the largest file in records
// (1000000; 100000 leaves the million out).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "bench_support.h"
#include "curalex/illness_record.h"
#include "curalex/synonyms.h"
#include "verdict.h"

namespace {

using curalex::IllnessRecord;
using Clock = std::chrono::steady_clock;

const std::string kSymptom1 = "FEVER", kSymptom2 = "TINGLING TOES", kKeyword = "TUMOUR";
const std::string kPlantedName = "PERIPHERAL NERVE DAMAGE";

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<IllnessRecord> ReadRecords(const std::filesystem::path& path) {
  const std::string bytes = ReadText(path);
  std::vector<IllnessRecord> out;
  for (size_t at = 0; at + IllnessRecord::kSize <= bytes.size(); at += IllnessRecord::kSize) {
    out.emplace_back();
    std::memcpy(out.back().bytes.data(), bytes.data() + at, IllnessRecord::kSize);
  }
  return out;
}

bool Blank(std::string_view line) { return line.find_first_not_of(' ') == std::string::npos; }

// Records like the starter database's: each a starter record's name, definition and the rest,
// with as many symptom lines as it has, drawn from every starter record's symptom lines.
class RecordMaker {
 public:
  explicit RecordMaker(std::vector<IllnessRecord> starter) : starter_(std::move(starter)) {
    for (const IllnessRecord& r : starter_)
      for (size_t k = 1; k <= IllnessRecord::kSymptomsLines; ++k)
        if (!Blank(r.Symptoms(k))) lines_.emplace_back(r.Symptoms(k));
  }
  IllnessRecord Make() {
    IllnessRecord r = starter_[Pick(starter_.size())];
    for (size_t k = 1; k <= IllnessRecord::kSymptomsLines; ++k)
      if (!Blank(r.Symptoms(k)))
        r.SetLine(IllnessRecord::kSymptoms, k, lines_[Pick(lines_.size())]);
    return r;
  }
  // The record the hits find: its symptoms hold both entries, its definition the keyword.
  IllnessRecord Planted() {
    IllnessRecord r = Make();
    r.Set(IllnessRecord::kIllnessName, kPlantedName);
    r.SetLine(IllnessRecord::kDefinition, 2,
              "A " + kKeyword + " PRESSING ON A NERVE CAN CAUSE IT.");
    r.SetLine(IllnessRecord::kSymptoms, 1, "A MILD " + kSymptom1 + " IN SOME PEOPLE");
    r.SetLine(IllnessRecord::kSymptoms, 2, kSymptom2 + " AND FINGERS, WORSE AT NIGHT");
    return r;
  }

 private:
  size_t Pick(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random_); }
  std::vector<IllnessRecord> starter_;
  std::vector<std::string> lines_;
  std::mt19937 random_{20270104};
};

void WriteRecords(const std::filesystem::path& path, RecordMaker& maker, int count) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  std::vector<char> block;
  for (int i = 0; i < count; ++i) {
    const IllnessRecord r = maker.Make();
    block.insert(block.end(), r.bytes.begin(), r.bytes.end());
    if (block.size() >= (4u << 20) || i + 1 == count) {
      out.write(block.data(), static_cast<std::streamsize>(block.size()));
      block.clear();
    }
  }
}

void WriteLast(const std::filesystem::path& path, const IllnessRecord& r) {
  std::fstream out(path, std::ios::binary | std::ios::in | std::ios::out);
  out.seekp(-static_cast<std::streamoff>(IllnessRecord::kSize), std::ios::end);
  out.write(r.bytes.data(), static_cast<std::streamsize>(r.bytes.size()));
}

// Reads the file through, so that both scans find it in the page cache.
void Warm(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<char> buffer(4 << 20);
  while (in.read(buffer.data(), static_cast<std::streamsize>(buffer.size())) || in.gcount() > 0) {
  }
}

// The text of the door's output without its ANSI sequences.
std::string Plain(const std::string& out) {
  std::string text;
  for (size_t i = 0; i < out.size(); ++i) {
    if (out[i] != '\x1b') {
      text += out[i];
      continue;
    }
    if (i + 1 < out.size() && out[i + 1] == '[')
      for (i += 2; i < out.size() && !(out[i] >= '@' && out[i] <= '~'); ++i) {
      }
  }
  return text;
}

struct Case {
  std::string key;  // bench_scan.<feature>.<hit|miss>.<size>
  std::string what;
  bool diagnose;
  bool hit;
};

// Waits until the door's output, without its ANSI sequences, holds text.
bool Shows(e2e::Child& door, const std::string& text) {
  return door.WaitUntil(
      [&](const std::string& out) { return Plain(out).find(text) != std::string::npos; },
      std::chrono::seconds(20));
}

double Failed(const Case& c, const std::string& what, const e2e::Child& door) {
  std::fprintf(stderr, "%s: %s; the door showed: %s\n", c.key.c_str(), what.c_str(),
               Plain(door.output()).c_str());
  return -1;
}

// One scan through the door, from the main menu back to it; the milliseconds from the Enter
// to the first page or the no-match answer, or -1 when the door did not answer as it should.
double DoorScan(e2e::Child& door, const Case& c) {
  const auto limit = std::chrono::seconds(20);
  auto step = [&](const std::string& send, const std::string& wait) {
    door.ClearOutput();
    door.Send(send);
    if (Shows(door, wait)) return true;
    Failed(c, "no \"" + wait + "\" after \"" + send + "\"", door);
    return false;
  };
  const std::string last = c.diagnose ? kSymptom2 : kKeyword;
  if (c.diagnose) {
    if (!step("a", "Symptom #1 : ") || !step(kSymptom1 + "\r", "Symptom #2 : ")) return -1;
  } else if (!step("d", "Name  : ")) {
    return -1;
  }
  // Typed and echoed (a character at a time, each at its place): only the Enter is left.
  door.ClearOutput();
  door.Send(last);
  if (!door.WaitUntil([&](const std::string& out) { return Plain(out) == last; }, limit))
    return Failed(c, "no echo of the entry", door);
  const std::string page = " Press Any Key for Next Page ";
  const std::string none = c.diagnose ? "No illness in the database" : "Press (ENTER) to Continue";
  door.ClearOutput();
  const Clock::time_point start = Clock::now();
  door.Send("\r");
  if (!door.WaitUntil(
          [&](const std::string& out) {
            const std::string text = Plain(out);
            return text.find(page) != std::string::npos || text.find(none) != std::string::npos;
          },
          limit))
    return Failed(c, "no answer to the Enter", door);
  const double ms = MsSince(start);
  const std::string shown = Plain(door.output());
  const bool paged = shown.find(page) != std::string::npos;
  if (paged != c.hit || (paged && shown.find(kPlantedName) == std::string::npos))
    return Failed(c, "not the answer expected", door);
  if (c.hit && (!step("x", "Press Any Key to Continue") || !step("x", "Press (ENTER)") ||
                !step("\r", "MORE") || !step("n\r", "Press (ENTER)")))
    return -1;
  // Diagnose's no-match answer comes before its Enter prompt; the keyword's is the prompt.
  if (!c.hit && c.diagnose && !Shows(door, "Press (ENTER)"))
    return Failed(c, "no Enter prompt after the answer", door);
  return step("\r", "Highlighted Letters") ? ms : -1;
}

// One query of the floor: the milliseconds to its answer; count gets the occurrences.
double FloorScan(e2e::Child& floor, const std::string& query, long* count = nullptr) {
  floor.ClearOutput();
  const Clock::time_point start = Clock::now();
  floor.Send(query + "\n");
  if (!floor.WaitUntil([](const std::string& out) { return out.find('\n') != std::string::npos; },
                       std::chrono::seconds(60)))
    return -1;
  const double ms = MsSince(start);
  if (count) *count = std::atol(floor.output().c_str());
  return ms;
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  const int largest = argc > 2 ? std::atoi(argv[2]) : 1'000'000;
  bench::Verdict verdict("bench_scan");

  const bench::DoorDirectory dir;
  const std::filesystem::path data = std::filesystem::path(CURALEX_SOURCE_DIR) / "data";
  for (const char* name : {"synonyms.txt", "warnings.txt"})
    std::filesystem::copy_file(data / name, dir.path() / name);
  const std::filesystem::path dat = dir.path() / "curalex.dat";
  RecordMaker maker(ReadRecords(dat));  // the starter database, built by the tool

  // The forms the door searches for each entry: as typed and from the synonym table.
  const curalex::SynonymTable table =
      curalex::SynonymTable::Parse(ReadText(dir.path() / "synonyms.txt"));
  auto forms = [&](const std::string& entry) {
    std::vector<std::string> all{entry};
    for (const std::string& a : table.Alternatives(entry)) all.push_back(a);
    return all;
  };
  auto query = [&](const std::vector<std::string>& entries) {
    std::string line = dat.string();
    for (const std::string& e : entries)
      for (const std::string& f : forms(e)) line += "\t" + f;
    return line;
  };

  e2e::Child door(e2e::Child::Kind::Pipes, dir.path().string(), bench::DoorCall());
  e2e::Child floor(e2e::Child::Kind::Pipes, "/", {SCAN_FLOOR_BINARY});
  if (!bench::ToTheMenu(door)) {
    std::fprintf(stderr, "the door did not reach the main menu\n");
    return 1;
  }
  std::printf("forms searched: %s; %s\n",
              query({kSymptom1, kSymptom2}).c_str() + dat.string().size(),
              query({kKeyword}).c_str() + dat.string().size());

  struct Size {
    const char* name;
    int records;
  };
  for (const Size& size : {Size{"10k", 10'000}, Size{"100k", 100'000}, Size{"1m", 1'000'000}}) {
    if (size.records > largest) continue;
    WriteRecords(dat, maker, size.records);
    const IllnessRecord ordinary = ReadRecords(dat).back();
    const double mb = static_cast<double>(std::filesystem::file_size(dat)) / 1e6;
    verdict.Note(std::string(size.name) + " records: file size", mb, "MB");
    for (const bool hit : {false, true}) {
      WriteLast(dat, hit ? maker.Planted() : ordinary);
      // What the floor finds of the second entry and the keyword says the file is as meant.
      long second = 0, keyword = 0;
      FloorScan(floor, query({kSymptom2}), &second);
      FloorScan(floor, query({kKeyword}), &keyword);
      if ((second > 0) != hit || (keyword > 0) != hit) {
        std::fprintf(stderr, "the %s file holds the entries %ld and %ld times\n",
                     hit ? "hit" : "miss", second, keyword);
        return 1;
      }
      for (const bool diagnose : {true, false}) {
        const std::string feature = diagnose ? "diagnose" : "keyword";
        const Case c{"bench_scan." + feature + "." + (hit ? "hit" : "miss") + "." + size.name,
                     feature + (hit ? " hit, " : " miss, ") + size.name + " records", diagnose,
                     hit};
        const std::string line = diagnose ? query({kSymptom1, kSymptom2}) : query({kKeyword});
        Warm(dat);
        bool failed = DoorScan(door, c) < 0 || FloorScan(floor, line) < 0;  // a warm-up each
        const bench::Paired p = bench::Interleave(
            rounds,
            [&] {
              const double ms = DoorScan(door, c);
              failed = failed || ms < 0;
              return ms;
            },
            [&] {
              const double ms = FloorScan(floor, line);
              failed = failed || ms < 0;
              return ms;
            });
        if (failed) {
          std::fprintf(stderr, "%s: the door or the floor did not answer as it should\n",
                       c.key.c_str());
          return 1;
        }
        verdict.Compare(c.key, c.what, bench::Median(p.figure), bench::Median(p.floor), "ms");
      }
    }
  }
  std::filesystem::remove(dat);
  return verdict.Finish();
}
