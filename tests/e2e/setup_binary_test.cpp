// The built door set up as a sysop would set it up, wrongly and rightly: what the BBS's log,
// LINTEL.ERR and the caller see, the command line's node and drop file, /CHECK, the README.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <memory>

#include "e2e/child_process.h"
#include "e2e/door_run.h"
#include "support/door_harness.h"

namespace {

using e2e::Child;
using e2e::DoorDirectory;
using fakes::CrLf;

const std::string kNotice = "This door is not set up correctly; please tell the sysop.\r\n";

// The lines of the README block that follows marker: a fenced block, or an indented one.
std::vector<std::string> ReadmeBlock(const std::string& marker) {
  std::ifstream in(std::string(CURALEX_SOURCE_DIR) + "/README.md");
  std::vector<std::string> block;
  bool found = false, fenced = false;
  for (std::string line; std::getline(in, line);) {
    if (!found) {
      found = line.find(marker) != std::string::npos;
      continue;
    }
    const size_t text = line.find_first_not_of(' ');
    if (text == std::string::npos) {
      if (!block.empty() && !fenced) break;
      continue;
    }
    if (line.compare(text, 3, "```") == 0) {
      if (fenced) break;
      fenced = true;
      continue;
    }
    block.push_back(line.substr(fenced ? text : 4));
  }
  EXPECT_FALSE(block.empty()) << marker;
  return block;
}

std::string LogAsStandardError(const std::string& log) {
  std::string out;
  for (char c : log)
    if (c != '\r') out += c;
  return out;
}

bool WriteText(const char* path, const std::string& text) {
  int fd = open(path, O_WRONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  close(fd);
  return ok;
}

// In the child: a mount namespace of its own with an empty /srv, where the BBS has written
// node 1's door.sys. False where the system gives no such namespace.
std::function<bool()> BbsUnderSrv(const std::string& door_sys) {
  return [door_sys] {
    const uid_t uid = getuid();
    const gid_t gid = getgid();
    if (unshare(CLONE_NEWNS) != 0) {
      if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
      WriteText("/proc/self/setgroups", "deny");
      if (!WriteText("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
          !WriteText("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
        return false;
    }
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
    if (mount("tmpfs", "/srv", "tmpfs", 0, "mode=755") != 0) return false;
    std::error_code ec;
    std::filesystem::create_directories("/srv/bbs/node1", ec);
    return !ec && std::filesystem::copy_file(door_sys, "/srv/bbs/node1/door.sys", ec);
  };
}

// Whether the set-up works on this system (a chroot may give no mount namespace): tried at
// once in a child of its own.
bool WorksInAChild(const std::function<bool()>& setup) {
  const pid_t pid = fork();
  if (pid == 0) _exit(setup() ? 0 : 1);
  int status = 0;
  return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
         WEXITSTATUS(status) == 0;
}

std::vector<std::string> NodeOneDoorSys() {
  std::vector<std::string> lines = e2e::DoorSysLines();
  lines[3] = "1";
  return lines;
}

// The README's configuration, copied as it stands, with a DOOR.SYS where it says: the call
// reaches the main menu, and /CHECK prints what the README shows.
TEST(SetupBinary, TheReadmeExampleWorksAsItStands) {
  DoorDirectory d;
  std::string config;
  for (const std::string& line : ReadmeBlock("<!-- configuration example")) config += line + "\n";
  d.Write("door.cfg", config);
  d.Write("bbs-door.sys", CrLf(NodeOneDoorSys()));
  const auto bbs = BbsUnderSrv(d.Path("bbs-door.sys"));
  if (!WorksInAChild(bbs)) GTEST_SKIP() << "no private mount namespace on this system";

  Child call(Child::Kind::Daemon, d.dir.path().string(),
             {CURALEX_BINARY, "door.cfg", "/FD", "/NODE=1"}, {}, 25, 80, bbs);
  if (!call.WaitFor("\x1b[6n", std::chrono::seconds(10)))
    FAIL() << call.output() << call.error_output();
  e2e::ToTheMenu(call);
  ASSERT_FALSE(testing::Test::HasFatalFailure());
  call.Send("e");
  EXPECT_EQ(call.Wait(), 0);
  EXPECT_EQ(call.error_output(), "");

  Child check(Child::Kind::Daemon, d.dir.path().string(),
              {CURALEX_BINARY, "door.cfg", "/FD", "/NODE=1", "/CHECK"}, {}, 25, 80, bbs);
  EXPECT_EQ(check.Wait(), 0);
  std::vector<std::string> shown = ReadmeBlock("<!-- /CHECK example");
  // The README's door lives elsewhere, and its database is the starter one.
  shown[0] = "Configuration: " + d.Path("door.cfg");
  for (std::string& line : shown)
    if (line.rfind("Records:", 0) == 0)
      line = line.substr(0, line.find(" in ")) + " in " + d.Path("curalex.dat");
  EXPECT_EQ(fakes::SplitCrLf([&] {
              std::string out;
              for (char c : check.output())
                out += c == '\n' ? std::string("\r\n") : std::string(1, c);
              return out;
            }()),
            shown);
}

struct Mistake {
  std::string name;
  std::vector<std::string> args;
  std::string config;  // empty: no configuration file
  std::string names;   // a path the standard-error lines must name ("" for none)
  std::vector<std::string> env;
};

// As a BBS daemon starts the door: no terminal, the caller on pipes, standard error logged.
TEST(SetupBinary, EveryMistakeSaysWhyWhereTheSysopLooks) {
  const std::vector<Mistake> mistakes = {
      {"notes beside the values",
       {"door.cfg", "/FD"},
       CrLf({"node%PCBNODE%/door.sys      path of the drop file", "My Own BBS       BBS name",
             "Jane", "Doe"}),
       "/door.cfg: line 1, \"NODE1/DOOR.SYS      PATH OF THE DROP FILE\"",
       {"PCBNODE=1"}},
      {"the node nowhere",
       {"door.cfg", "/FD"},
       CrLf({"node%PCBNODE%/dorinfo%PCBNODE%.def", "BBS", "Jane", "Doe"}),
       "/NODE/DORINFO.DEF: No such file or directory (%PCBNODE% was empty",
       {"PCBNODE=", "WCNODEID="}},
      {"DOOR32.SYS",
       {"door.cfg", "/FD"},
       CrLf({"node1/door32.sys", "BBS", "Jane", "Doe"}),
       "/NODE1/DOOR32.SYS: No such file or directory",
       {}},
      {"no arguments", {}, "", "", {}},
      {"no such configuration",
       {"doors.cfg", "/FD"},
       "",
       "/doors.cfg: No such file or directory",
       {}},
  };
  struct Run {
    fakes::TempDir dir;
    std::unique_ptr<Child> door;
  };
  std::vector<Run> runs(mistakes.size());
  for (size_t i = 0; i < mistakes.size(); ++i) {  // all at once: each waits out its pauses
    const Mistake& m = mistakes[i];
    if (!m.config.empty()) fakes::WriteFile(runs[i].dir.path() / "door.cfg", m.config);
    std::vector<std::string> args = {CURALEX_BINARY};
    args.insert(args.end(), m.args.begin(), m.args.end());
    runs[i].door =
        std::make_unique<Child>(Child::Kind::Daemon, runs[i].dir.path().string(), args, m.env);
  }
  for (size_t i = 0; i < mistakes.size(); ++i) {
    SCOPED_TRACE(mistakes[i].name);
    Child& door = *runs[i].door;
    EXPECT_EQ(door.Wait(), 1);
    EXPECT_EQ(door.output(), kNotice);
    const std::string log = fakes::ReadFile(runs[i].dir.path() / "LINTEL.ERR");
    EXPECT_NE(log, "");
    EXPECT_EQ(door.error_output(), LogAsStandardError(log));  // the same lines, ended by LF
    const std::string named = runs[i].dir.path().string() + mistakes[i].names;
    if (!mistakes[i].names.empty()) {
      EXPECT_NE(door.error_output().find("\n  " + named), std::string::npos) << door.error_output();
    }
  }
}

// A BBS that runs its doors in a pty: descriptor 2 is the caller's line too.
TEST(SetupBinary, APtyCallerSeesOnlyTheNotice) {
  fakes::TempDir dir;
  fakes::WriteFile(dir.path() / "door.cfg", CrLf({"node1/chain.txt", "BBS", "Jane", "Doe"}));
  Child door(Child::Kind::Pty, dir.path().string(), {CURALEX_BINARY, "door.cfg", "/FD"});
  EXPECT_EQ(door.Wait(), 1);
  EXPECT_EQ(door.output(), kNotice);
  EXPECT_NE(fakes::ReadFile(dir.path() / "LINTEL.ERR").find("Configuration error!"),
            std::string::npos);
}

// The node from the command line fills both placeholders; an unknown switch is only warned about.
TEST(SetupBinary, NodeFromTheCommandLineAndAnUnknownSwitch) {
  DoorDirectory d;
  d.Write("door.cfg", CrLf({"node%PCBNODE%/dorinfo%PCBNODE%.def", "Test BBS", "Jane", "Sysop"}));
  std::filesystem::create_directory(d.dir.path() / "node3");
  const std::vector<std::string> dorinfo = {"TEST BBS", "JANE", "SYSOP", "COM1", "2400 BAUD,N,8,1",
                                            "0",        "JOHN", "DOE",   "CITY", "1",
                                            "30",       "45"};
  d.Write("node3/DORINFO3.DEF", CrLf(dorinfo));
  Child door(Child::Kind::Daemon, d.dir.path().string(),
             {CURALEX_BINARY, "door.cfg", "/FD", "/NODE=3", "/XYZ"}, {"PCBNODE=2"});
  e2e::ToTheMenu(door);
  ASSERT_FALSE(testing::Test::HasFatalFailure());
  door.Send("e");
  EXPECT_EQ(door.Wait(), 0);
  const std::string warning = "  Unknown switch /XYZ ignored";
  EXPECT_NE(door.error_output().find(warning + "\n"), std::string::npos) << door.error_output();
  EXPECT_EQ(door.error_output(), LogAsStandardError(d.Read("LINTEL.ERR")));
  EXPECT_EQ(fakes::SplitCrLf(d.Read("node3/DORINFO3.DEF")).size(),
            12u);  // written back where it was read
}

TEST(SetupBinary, CheckOpensNoTerminalAndHelpAndVersion) {
  DoorDirectory d;
  d.Write("door.cfg", CrLf({"nowhere/PCBOARD.SYS", "Test BBS", "Jane", "Sysop"}));
  d.Write("node4.sys", CrLf(e2e::DoorSysLines()));
  const auto before = std::distance(std::filesystem::directory_iterator(d.dir.path()), {});
  // Started from the sysop's terminal, which a call would take over.
  Child check(Child::Kind::PipesAndPty, d.dir.path().string(),
              {CURALEX_BINARY, "door.cfg", "/FD", "/DROP=node4.sys", "/CHECK"});
  EXPECT_EQ(check.Wait(), 1);  // node4.sys is no drop-file name
  Child named(Child::Kind::PipesAndPty, d.dir.path().string(),
              {CURALEX_BINARY, "door.cfg", "/FD", "/CHECK"});
  EXPECT_EQ(named.Wait(), 1);
  d.Write("DOOR.SYS", CrLf(e2e::DoorSysLines()));
  Child good(Child::Kind::PipesAndPty, d.dir.path().string(),
             {CURALEX_BINARY, "door.cfg", "/FD", "/DROP=door.sys", "/CHECK"});
  EXPECT_EQ(good.Wait(), 0);
  EXPECT_NE(good.output().find("Caller:        JOHN DOE\n"), std::string::npos) << good.output();
  EXPECT_FALSE(
      good.WaitForSysop("\x1b", std::chrono::milliseconds(200)));  // nothing on the terminal
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(d.dir.path()), {}),
            before + 1);  // DOOR.SYS only

  Child help(Child::Kind::Daemon, d.dir.path().string(), {CURALEX_BINARY, "--help"});
  EXPECT_EQ(help.Wait(), 0);
  EXPECT_EQ(help.output().find("Curalex 1.0.0, a medical reference door"), 0u);
  Child version(Child::Kind::Daemon, d.dir.path().string(), {CURALEX_BINARY, "--version"});
  EXPECT_EQ(version.Wait(), 0);
  EXPECT_EQ(version.output().rfind("curalex 1.0.0\n", 0), 0u);
  EXPECT_EQ(help.error_output() + version.error_output(), "");
}

}  // namespace
