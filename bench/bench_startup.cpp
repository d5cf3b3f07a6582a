// Benchmark: how long a caller waits for the door's main menu. Starts the built door on pipes
// as a BBS would and times exec to the menu's prompt, answering as a UTF-8 terminal, as a
// CP437 terminal (every probe and prompt the moment it appears) and as a terminal that
// answers no probe (the door waits the probes out). In turn with each answered run, the C
// floor bench/floors/dialogue.c holds the same conversation: the bytes the door wrote before
// each of its waits, one read of each answer, nothing worked out. Usage: bench_startup
// [runs [silent_runs]].
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "bench_support.h"
#include "verdict.h"

namespace {

using Clock = std::chrono::steady_clock;

enum class Answers { Utf8, Cp437, Silent };

// The door's cursor report request, and its UTF-8 probe (a character, then the request).
const std::string kAnsiProbe = "\x1b[6n";
const std::string kCharsetProbe = "\xc3\xa3\x1b[6n";

// The answer to the UTF-8 probe: the cursor one column on from where the probe's character
// was written (a UTF-8 terminal) or two (CP437: the two bytes are two glyphs).
std::string CharsetAnswer(const std::string& out, bool utf8) {
  const size_t probe = out.rfind(kCharsetProbe);
  const size_t at = out.rfind("\x1b[", probe);
  const std::string position = out.substr(at + 2, probe - at - 3);
  const size_t semicolon = position.find(';');
  const int column = std::atoi(position.substr(semicolon + 1).c_str()) + (utf8 ? 1 : 2);
  return "\x1b[" + position.substr(0, semicolon) + ";" + std::to_string(column) + "R";
}

// One call from exec to the main menu's prompt on `child`, answered as `answers` says.
// Milliseconds from `start`, or nothing when a step did not come. cuts, when given, gets the
// end of the output at each of the door's waits (where the floor's files end).
std::optional<double> ToTheMenu(e2e::Child& child, Clock::time_point start, Answers answers,
                                std::vector<size_t>* cuts = nullptr) {
  size_t from = 0;
  auto wait = [&](const std::string& text) {
    if (!child.WaitUntil(
            [&](const std::string& out) { return out.find(text, from) != std::string::npos; }))
      return false;
    from = child.output().find(text, from) + text.size();
    if (cuts) cuts->push_back(from);
    return true;
  };
  if (answers != Answers::Silent) {
    if (!wait(kAnsiProbe)) return std::nullopt;
    child.Send("\x1b[1;1R");
    if (!wait(kCharsetProbe)) return std::nullopt;
    child.Send(CharsetAnswer(child.output(), answers == Answers::Utf8));
  }
  if (!wait("to Continue")) return std::nullopt;
  child.Send("\r");
  if (!wait("MEDICAL REFERENCE DOOR")) return std::nullopt;
  child.Send("\r");
  if (!wait("Highlighted Letters")) return std::nullopt;  // the menu's prompt, drawn last
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// One run of the door (or, with floor_files, of the floor): from just before the fork, the
// BBS's exec as the caller sees it. A negative figure when it did not reach the menu.
double Run(const bench::DoorDirectory& dir, Answers answers,
           const std::vector<std::string>& floor_files, std::vector<size_t>* cuts = nullptr) {
  std::vector<std::string> args = bench::DoorCall();
  if (!floor_files.empty()) {
    args = {bench::FloorProgram("dialogue")};
    args.insert(args.end(), floor_files.begin(), floor_files.end());
  }
  const Clock::time_point start = Clock::now();
  e2e::Child child(e2e::Child::Kind::Pipes, dir.path().string(), args);
  const std::optional<double> ms = ToTheMenu(child, start, answers, cuts);
  child.Send("e");
  child.Wait();
  return ms.value_or(-1);
}

// The door's output up to each of its waits, in files of the directory, for the floor.
std::vector<std::string> FloorFiles(const bench::DoorDirectory& dir, Answers answers,
                                    const std::string& name) {
  std::vector<size_t> cuts;
  std::vector<std::string> files;
  const std::vector<std::string> args = bench::DoorCall();
  e2e::Child door(e2e::Child::Kind::Pipes, dir.path().string(), args);
  if (!ToTheMenu(door, Clock::now(), answers, &cuts)) return files;
  size_t from = 0;
  for (size_t cut : cuts) {
    files.push_back((dir.path() / ("floor-" + name + "-" + std::to_string(files.size()))).string());
    std::ofstream(files.back(), std::ios::binary) << door.output().substr(from, cut - from);
    from = cut;
  }
  door.Send("e");
  door.Wait();
  return files;
}

bool AllReached(const std::vector<double>& ms) {
  for (double m : ms)
    if (m < 0) return false;
  return !ms.empty();
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::atoi(argv[1]) : 10;
  const int silent_runs = argc > 2 ? std::atoi(argv[2]) : 3;
  bench::Verdict verdict("bench_startup");
  const bench::DoorDirectory dir;
  struct Terminal {
    const char* name;
    Answers answers;
  };
  for (const Terminal& t : {Terminal{"utf8", Answers::Utf8}, Terminal{"cp437", Answers::Cp437}}) {
    const std::vector<std::string> files = FloorFiles(dir, t.answers, t.name);
    if (files.empty()) {
      std::fprintf(stderr, "%s: the door did not reach the main menu\n", t.name);
      return 1;
    }
    const bench::Paired ms = bench::Interleave(
        runs, [&] { return Run(dir, t.answers, {}); }, [&] { return Run(dir, t.answers, files); });
    if (!AllReached(ms.figure) || !AllReached(ms.floor)) {
      std::fprintf(stderr, "%s: a run did not reach the main menu\n", t.name);
      return 1;
    }
    const std::string name = t.name;
    verdict.Compare("bench_startup." + name + ".menu",
                    name + ": exec to the menu, median of " + std::to_string(runs),
                    bench::Median(ms.figure), bench::Median(ms.floor), "ms");
    verdict.Note(name + ": the door's slowest run", bench::Percentile(ms.figure, 1.0), "ms");
    uintmax_t bytes = 0;
    for (const std::string& f : files) bytes += std::filesystem::file_size(f);
    verdict.Note(name + ": bytes to the menu, in " + std::to_string(files.size()) + " parts",
                 static_cast<double>(bytes), "bytes");
  }
  // No answer to either probe: the door's waits for them are the figure, so it is bounded
  // as it stands.
  if (silent_runs <= 0) return verdict.Finish();
  std::vector<double> silent;
  for (int i = 0; i < silent_runs; ++i) silent.push_back(Run(dir, Answers::Silent, {}));
  if (!AllReached(silent)) {
    std::fprintf(stderr, "silent: a run did not reach the main menu\n");
    return 1;
  }
  verdict.Limit("bench_startup.silent.menu",
                "silent: exec to the menu, median of " + std::to_string(silent_runs),
                bench::Median(silent), "ms");
  return verdict.Finish();
}
