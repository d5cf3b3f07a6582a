// The door directory, the way to the menu, /proc counts and tables of the benchmarks.
#include "bench_support.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "support/door_sys_fixture.h"

namespace bench {

namespace {

// Ends each line with CR LF. Binary mode writes those two bytes unchanged on any platform.
void WriteLines(const std::filesystem::path& path, const std::vector<std::string>& lines) {
  std::ofstream out(path, std::ios::binary);
  for (const auto& l : lines) out << l << "\r\n";
}

std::filesystem::path MakeTemp() {
  // mkdtemp overwrites the X's in place, so the pattern has to be a writable array and not a
  // pointer to a literal.
  char pattern[] = "/tmp/curalex-bench-XXXXXX";
  const char* made = mkdtemp(pattern);
  if (made == nullptr) {
    std::perror("mkdtemp");
    std::exit(1);
  }
  return made;
}

const char* const kShared[] = {"cur.ans", "cur.asc", "curalex.dat"};

uint64_t FirstNumber(const std::filesystem::path& file) {
  std::ifstream in(file);
  // Stays 0 when the file cannot be opened, so a thread that ends while it is being read adds
  // nothing to the sum.
  uint64_t n = 0;
  in >> n;
  return n;
}

// The value of a "Name:   123" line of a /proc status-like file.
uint64_t Field(const std::filesystem::path& file, const std::string& name) {
  std::ifstream in(file);
  std::string line;
  // The name must start the line: a search anywhere in it would also find
  // "voluntary_ctxt_switches:" inside the "nonvoluntary_ctxt_switches:" line. strtoull then skips
  // the blanks before the digits.
  while (std::getline(in, line))
    if (line.rfind(name, 0) == 0) return std::strtoull(line.c_str() + name.size(), nullptr, 10);
  return 0;
}

}  // namespace

DoorDirectory::DoorDirectory(int node) : path_(MakeTemp()) {
  const std::string data = std::string(CURALEX_SOURCE_DIR) + "/data/";
  for (const char* name : {"cur.ans", "cur.asc"})
    std::filesystem::copy_file(data + name, path_ / name);
  const std::string build = std::string(CURALEX_DB_BINARY) + " build " + data + "illnesses.txt " +
                            (path_ / "curalex.dat").string() + " >/dev/null";
  // Only the tool's standard output is discarded; its error messages still reach the terminal
  // ahead of this one.
  if (std::system(build.c_str()) != 0) {
    std::fprintf(stderr, "could not build the database\n");
    std::exit(1);
  }
  WriteDropFiles(node);
}

DoorDirectory::DoorDirectory(const DoorDirectory& shared, int node) : path_(MakeTemp()) {
  // Hard links need both directories on one file system, which MakeTemp gives by putting them all
  // under /tmp. The data lives until its last link is removed, so the directories may be destroyed
  // in any order.
  for (const char* name : kShared)
    std::filesystem::create_hard_link(shared.path() / name, path_ / name);
  WriteDropFiles(node);
}

DoorDirectory::~DoorDirectory() {
  std::error_code ignored;
  // The overload with an error code reports a failed removal there instead of throwing out of a
  // destructor.
  std::filesystem::remove_all(path_, ignored);
}

void DoorDirectory::WriteDropFiles(int node) const {
  WriteLines(path_ / "door.cfg", {"DOOR.SYS", "Bench BBS", "Bench", "Sysop"});
  WriteLines(path_ / "DOOR.SYS", fakes::DoorSysLines({{1, "COM1:"},
                                                      {2, "19200"},
                                                      {4, std::to_string(node)},
                                                      {10, "BENCH CALLER"},
                                                      {19, "120"},  // minutes left: beyond any run
                                                      {20, "GR"}}));
}

// "door.cfg" is a relative name, so the child has to be started in a DoorDirectory's path.
std::vector<std::string> DoorCall() { return {CURALEX_BINARY, "door.cfg", "/FD"}; }

// Plays the caller's side in a fixed order: each answer goes out only after its prompt was seen,
// and the first wait that fails ends the walk. `limit` applies to each wait anew, so the whole
// walk may take five times as long.
bool ToTheMenu(e2e::Child& door, std::chrono::milliseconds limit, std::vector<Mark>* marks) {
  auto wait = [&](const std::string& what, const std::string& text) {
    if (!door.WaitFor(text, limit)) return false;
    if (marks) marks->push_back({what, std::chrono::steady_clock::now()});
    return true;
  };
  const std::string charset_probe = "\xc3\xa3\x1b[6n";
  if (!wait("the ANSI probe", "\x1b[6n")) return false;
  door.Send("\x1b[1;1R");
  if (!wait("the UTF-8 probe", charset_probe)) return false;
  // The probe follows a cursor position ESC[r;cH; a CP437 terminal moves two columns on.
  const std::string& out = door.output();
  const size_t probe = out.rfind(charset_probe);
  // Searching backwards from the probe finds the last escape sequence that starts before it; the
  // probe's own ESC[ lies two bytes further on and is not matched.
  const size_t at = out.rfind("\x1b[", probe);
  if (at == std::string::npos) return false;
  // Drops the two bytes of ESC[ and the final H. With ESC[5;10H before the probe this leaves
  // "5;10", and the reply becomes ESC[5;12R.
  const std::string position = out.substr(at + 2, probe - at - 3);
  const size_t semicolon = position.find(';');
  const int column = std::atoi(position.substr(semicolon + 1).c_str()) + 2;
  door.Send("\x1b[" + position.substr(0, semicolon) + ";" + std::to_string(column) + "R");
  if (!wait("the first Enter prompt", "to Continue")) return false;
  door.Send("\r");
  if (!wait("the title's Enter prompt", "MEDICAL REFERENCE DOOR")) return false;
  door.Send("\r");
  return wait("the main menu", "Highlighted Letters");  // the menu's prompt, drawn last
}

// The link resolves to an absolute path, so the program can be started again from another working
// directory, as the helpers run in "/".
std::string SelfExe() { return std::filesystem::read_symlink("/proc/self/exe").string(); }

std::string FloorProgram(const std::string& name) {
  return std::string(BENCH_FLOOR_DIR) + "/floor_" + name;
}

ProcessCounts Counts(pid_t pid) {
  ProcessCounts c;
  const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
  std::error_code error;
  // With the error code, a process that is gone yields an empty loop, leaving zero counts and ok
  // false. The counts are running totals: take them twice and subtract to measure a window.
  for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
    c.cpu_ns += FirstNumber(task.path() / "schedstat");
    c.switches += Field(task.path() / "status", "voluntary_ctxt_switches:") +
                  Field(task.path() / "status", "nonvoluntary_ctxt_switches:");
    c.ok = true;
  }
  return c;
}

long PssKb(pid_t pid) {
  const std::filesystem::path rollup = "/proc/" + std::to_string(pid) + "/smaps_rollup";
  if (!std::filesystem::exists(rollup)) return -1;
  return static_cast<long>(Field(rollup, "Pss:"));
}

double Percentile(std::vector<double> samples, double fraction) {
  if (samples.empty()) return 0;
  std::sort(samples.begin(), samples.end());
  // For ten samples, 0.5 gives rank 5 and so index 4, and 1.0 gives the largest. A fraction of 0
  // gives rank 0, which the next line turns into the smallest.
  const double rank = std::ceil(fraction * static_cast<double>(samples.size()));
  const size_t index = rank < 1 ? 0 : static_cast<size_t>(rank) - 1;
  return samples[std::min(index, samples.size() - 1)];
}

void PrintTable(const std::string& title, const std::vector<std::string>& header,
                const std::vector<std::vector<std::string>>& rows) {
  std::vector<size_t> width(header.size(), 0);
  auto fit = [&](const std::vector<std::string>& row) {
    // The header fixes the number of columns: further cells in a row are ignored, and print fills
    // missing ones with blanks.
    for (size_t i = 0; i < row.size() && i < width.size(); ++i)
      width[i] = std::max(width[i], row[i].size());
  };
  fit(header);
  for (const auto& row : rows) fit(row);
  auto print = [&](const std::vector<std::string>& row) {
    std::string line;
    for (size_t i = 0; i < width.size(); ++i) {
      const std::string cell = i < row.size() ? row[i] : "";
      // The first column (what is measured) to the left, the figures to the right.
      const std::string pad(width[i] - cell.size(), ' ');
      line += i == 0 ? cell + pad : "  " + pad + cell;
    }
    std::printf("%s\n", line.c_str());
  };
  std::printf("\n%s\n", title.c_str());
  print(header);
  // Every column but the first has a two-blank gap before it, hence the 2 taken off below: widths
  // 10 and 6 give 12 + 8 - 2 = 18 dashes. The header needs at least one column.
  size_t total = 0;
  for (size_t w : width) total += w + 2;
  std::printf("%s\n", std::string(total - 2, '-').c_str());
  for (const auto& row : rows) print(row);
  std::fflush(stdout);
}

std::string Fixed(double value, int decimals) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
  return buffer;
}

}  // namespace bench
