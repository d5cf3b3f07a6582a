// Benchmark: how many write() calls a record page takes. Runs the built door on pipes under
// strace, browses to record 1 and pages it through, then counts the door's writes to the
// caller from the key that asked for each page to the door's next read. Usage:
// bench_page_writes [strace [copy of the trace]]. Prints a table; needs strace (says so and ends
// when it is absent).
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "bench_support.h"

namespace {

struct Page {
  std::string name;
  int writes = 0;
  long bytes = 0;
};

// Walks strace's lines: a page is every write to the caller from the read of the key that
// asked for it (the record number's Enter, then any key) to the door's next read.
std::vector<Page> CountPages(const std::string& trace_file) {
  std::ifstream in(trace_file);
  const std::regex write_line(R"re(write\(1, "(.*)"(\.\.\.)?, \d+\) += (\d+))re");
  const std::regex read_line(R"re(read\(0, "(.*)", \d+\) += \d+)re");
  std::vector<Page> pages{{"page one (after the record number's Enter)", 0, 0},
                          {"page two (after a key)", 0, 0}};
  enum { kPrompt, kEnter, kPageOne, kPageTwo, kDone } state = kPrompt;
  std::string line;
  std::smatch m;
  while (state != kDone && std::getline(in, line)) {
    if (std::regex_search(line, m, write_line)) {
      if (state == kPrompt && m[1].str().find("Order : ") != std::string::npos) state = kEnter;
      if (state == kPageOne || state == kPageTwo) {
        Page& p = pages[state == kPageOne ? 0 : 1];
        ++p.writes;
        p.bytes += std::atol(m[3].str().c_str());
      }
    } else if (std::regex_search(line, m, read_line)) {
      if (state == kEnter && m[1].str().find("\\r") != std::string::npos)
        state = kPageOne;
      else if (state == kPageOne)
        state = kPageTwo;
      else if (state == kPageTwo)
        state = kDone;
    }
  }
  if (state != kDone || pages[0].writes == 0 || pages[1].writes == 0) return {};
  return pages;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string strace = argc > 1 ? argv[1] : "/usr/bin/strace";
  if (access(strace.c_str(), X_OK) != 0) {
    std::printf("bench_page_writes: no %s, nothing counted\n", strace.c_str());
    return 0;
  }
  const bench::DoorDirectory dir;
  const std::string trace = (dir.path() / "writes.trace").string();
  std::vector<std::string> args{strace, "-f", "-s", "65536", "-e", "trace=read,write", "-o", trace};
  for (const std::string& a : bench::DoorCall()) args.push_back(a);
  e2e::Child door(e2e::Child::Kind::Pipes, dir.path().string(), args);
  bool ok = bench::ToTheMenu(door);
  door.Send("b");
  ok = ok && door.WaitFor("Order : ");
  door.Send("1\r");
  ok = ok && door.WaitFor("Next Page");
  door.Send(" ");
  ok = ok && door.WaitFor("Any Key to Continue");
  door.Send(" ");
  ok = ok && door.WaitFor("MORE");
  door.Send("n\r");
  ok = ok && door.WaitFor("End Of Medical Records");
  door.Send("\r");
  ok = ok && door.WaitFor("Highlighted Letters");
  door.Send("e");
  door.Wait();
  if (argc > 2)
    std::filesystem::copy_file(trace, argv[2], std::filesystem::copy_options::overwrite_existing);
  const std::vector<Page> pages = ok ? CountPages(trace) : std::vector<Page>{};
  if (pages.empty()) {
    std::fprintf(stderr, "the record was not paged through as expected\n");
    return 1;
  }
  std::vector<std::vector<std::string>> rows;
  for (const Page& p : pages)
    rows.push_back({p.name, std::to_string(p.writes), std::to_string(p.bytes),
                    bench::Fixed(static_cast<double>(p.bytes) / p.writes, 1)});
  bench::PrintTable("A record on pipes: the door's write() calls to the caller per page (strace)",
                    {"page", "write() calls", "bytes", "bytes per write"}, rows);
  return 0;
}
