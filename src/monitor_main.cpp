// curalex-monitor: lists the door nodes of a folder, or attaches to one to watch and steer it.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "curalex/version.h"
#include "monitor/nodes.h"
#include "monitor/session.h"
#include "monitor/visible_text.h"
#include "platform/monitor/socket.h"

namespace {

// Turns the command line into one of two actions: printing the live nodes of a door folder, or
// attaching this terminal to one of them. main answers help and version requests, parses the rest,
// opens the folder and hands it to List or Attach. Both go through ProbeAll, act on the Live
// probes and send a note on each other one to stderr. The exit code is 2 for bad usage and 1 for a
// folder, probe or attach failure; otherwise it is 0 or what RunSession returned.
constexpr int kGreetingWaitMs = 2000;

constexpr const char* kUsage =
    "Usage: curalex-monitor [-C DIR] [NODE]\n"
    "       curalex-monitor --help | --version\n"
    "  With no NODE, lists the running nodes of the door folder (the current directory, or\n"
    "  DIR). With NODE (a number, or NODE.PID where two doors share a number), shows that\n"
    "  node's local screen here and makes these keys its local keyboard.\n"
    "  Ctrl-] leaves the node and the call goes on.\n";

// An empty node asks for the list. A pid is set only together with a node, because both come from
// one argument.
struct Arguments {
  std::string dir = ".";
  std::optional<int> node;
  std::optional<long> pid;
};

// The limit of nine digits keeps the largest value, 999999999, within a 32-bit int, so std::stoi
// and std::stol cannot throw on text that passes here.
bool Digits(const std::string& s) {
  return !s.empty() && s.size() <= 9 && s.find_first_not_of("0123456789") == std::string::npos;
}

std::optional<Arguments> Parse(const std::vector<std::string>& args) {
  Arguments a;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "-C" && i + 1 < args.size()) {
      a.dir = args[++i];
    } else if (!a.node && !arg.empty() && arg[0] != '-') {
      // "7.1234" gives node 7 and pid 1234; plain "7" has no dot, so substr takes it whole and pid
      // stays empty. "7." and ".5" are refused, as Digits rejects an empty part.
      const size_t dot = arg.find('.');
      const std::string node = arg.substr(0, dot);
      if (!Digits(node)) return std::nullopt;
      a.node = std::stoi(node);
      if (dot != std::string::npos) {
        if (!Digits(arg.substr(dot + 1))) return std::nullopt;
        a.pid = std::stol(arg.substr(dot + 1));
      }
    } else {
      // Reached by an unknown option, an empty argument, a second NODE, or -C with no folder after
      // it.
      return std::nullopt;
    }
  }
  return a;
}

void Note(const std::string& text) { std::fprintf(stderr, "curalex-monitor: %s\n", text.c_str()); }

int List(const sysmon::Folder& folder) {
  std::vector<sysmon::Probe> probes =
      sysmon::ProbeAll(folder, std::nullopt, kGreetingWaitMs, false);
  bool header = false;
  for (const sysmon::Probe& p : probes) {
    if (p.outcome != sysmon::Outcome::Live) continue;
    if (!header) std::printf("%s\n", sysmon::ListHeader().c_str());
    header = true;
    std::printf("%s\n", sysmon::ListLine(p.node->hello).c_str());
  }
  if (!header) std::printf("No node is running in %s.\n", folder.path().parent_path().c_str());
  bool failed = false;
  for (const sysmon::Probe& p : probes) {
    if (p.outcome == sysmon::Outcome::Live) continue;
    Note(sysmon::ProbeNote(p));
    failed = failed || p.outcome != sysmon::Outcome::Stale;
  }
  return failed ? 1 : 0;
}

int Attach(const sysmon::Folder& folder, const Arguments& a) {
  std::vector<sysmon::Probe> probes = sysmon::ProbeAll(folder, a.node, kGreetingWaitMs, true);
  std::vector<sysmon::Probe*> live;
  for (sysmon::Probe& p : probes) {
    if (p.outcome == sysmon::Outcome::Live) {
      if (!a.pid || static_cast<long>(p.node->hello.pid) == *a.pid) live.push_back(&p);
    } else {
      Note(sysmon::ProbeNote(p));
    }
  }
  const std::string name = "node " + std::to_string(*a.node);
  if (live.empty()) {
    Note("no running " + name + " in " + folder.path().parent_path().string());
    return 1;
  }
  if (live.size() > 1) {
    Note("two doors run as " + name + "; choose one as NODE.PID:");
    for (const sysmon::Probe* p : live)
      Note("  " + std::to_string(*a.node) + "." + std::to_string(p->node->hello.pid) + "  " +
           sysmon::VisibleText(p->node->hello.status.caller));
    return 1;
  }
  const int tty = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (tty < 0) {
    Note("attaching needs a terminal (there is no /dev/tty here)");
    return 1;
  }
  std::string farewell;
  const int code = sysmon::RunSession(*live[0]->node, tty, farewell);
  close(tty);
  std::fputs(farewell.c_str(), code == 0 ? stdout : stderr);
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  // Looked for before Parse, so --help works even beside arguments that Parse would refuse.
  for (const std::string& arg : args) {
    if (arg == "-h" || arg == "--help") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (arg == "--version") {
      std::fputs(curalex::VersionText("curalex-monitor").c_str(), stdout);
      return 0;
    }
  }
  const std::optional<Arguments> a = Parse(args);
  if (!a) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  sysmon::Folder folder;
  std::string why;
  if (!folder.Open(a->dir, why)) {
    Note(why);
    return 1;
  }
  return a->node ? Attach(folder, *a) : List(folder);
}
