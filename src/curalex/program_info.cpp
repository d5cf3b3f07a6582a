// --help, --version and /CHECK: answers on the standard streams, no terminal, no call.
#include "curalex/program_info.h"

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <iostream>

#include "codec/local_screen.h"
#include "curalex/record_file.h"
#include "lintel/call/door_settings.h"
#include "lintel/door.h"
#include "platform/descriptors.h"
#include "platform/file_system.h"
#include "platform/platform.h"
#include "platform/system_services.h"
#include "platform/terminal_keyboard.h"

namespace curalex {

namespace {
// Answers the starts that need no call: usage or version text, a short hint for a start without
// arguments at a terminal, and the set-up check. RunWithoutCall tries these in that order and
// returns an exit code, or nothing when a call should follow. For the check it builds a Platform
// from the real file system and the stub classes here. CheckSetUp puts a Door on it, the door
// calls back into CheckDoorFiles for further problems, and the result comes back as a thrown
// DoorExit.
class NoScreen : public platform::ScreenPresenter {
 public:
  void Present(const platform::LocalScreen&) override {}
  bool Shows() const override { return false; }
};

// /CHECK reaches no caller.
class NoLines : public platform::TransportFactory {
 public:
  std::unique_ptr<platform::Transport> Open(platform::LineKind, int) override { return nullptr; }
};

// The answers agree with each other: Available, Start and Running say no, and Fd gives -1, which
// is never a valid descriptor.
class NoShell : public platform::Shell {
 public:
  bool Available() const override { return false; }
  bool Start() override { return false; }
  int Fd() const override { return -1; }
  bool Running() override { return false; }
  void HangUp() override {}
};
}  // namespace

std::string Usage() {
  // The leading std::string lets + join the pieces; the adjacent literals after kVersion merge at
  // compile time, so a new line needs its own \n and no +. The /IDLE range must agree with
  // kInactivityLimitSeconds: 15000 / 60 = 250.
  return std::string("Curalex ") + kVersion +
         ", a medical reference door for BBSes.\n"
         "\n"
         "Usage: curalex CONFIG [/FD] [/NODE=n] [/DROP=path] [/n | /%IRQ%] [/QEMM]\n"
         "               [/TELNET | /RAW] [/CONNECT=host:port] [/UTF8 | /CP437]\n"
         "               [/IDLE=minutes]\n"
         "       curalex CONFIG [switches] /CHECK\n"
         "       curalex LOCAL\n"
         "       curalex --help | --version\n"
         "\n"
         "  CONFIG       the door's configuration file: drop-file path, BBS name, sysop's first\n"
         "               and last name, one to a line\n"
         "  /FD          the caller is on the connection the BBS hands over: standard input and\n"
         "               output, or the descriptor in LINTEL_COMM_FD\n"
         "  /NODE=n      the node number for %PCBNODE% and %WCNODEID% in the drop-file path\n"
         "  /DROP=path   the drop file itself, in place of the configuration's first line\n"
         "  /n, /%IRQ%   interrupt line of a serial port (accepted, unused on Linux)\n"
         "  /QEMM        no system report\n"
         "  /EMERGENCY=n the emergency number the caller's notices give (without it: \"your\n"
         "               local emergency number\")\n"
         "  /CRISIS=text a crisis line for a caller who types words of self-harm\n"
         "  /TELNET      speak telnet on the caller's line (the default on a TCP socket)\n"
         "  /RAW         a plain byte stream, even on a TCP socket\n"
         "  /CONNECT=host:port  connect to a BBS that waits for its door there (implies /FD)\n"
         "  /UTF8, /CP437  the caller's character set, instead of asking the terminal\n"
         "  /IDLE=minutes  the inactivity limit, 1 to 250 (default 250)\n"
         "  /CHECK       read the configuration and the drop file, print what they hold and end;\n"
         "               no call, no terminal, nothing written\n"
         "  LOCAL        the sysop uses the door at this terminal, without a BBS\n"
         "\n"
         "Without /FD the caller is on the serial device of the drop file's port:\n"
         "LINTEL_COM<n> if set, else /dev/ttyS<n-1>.\n"
         "\n"
         "Exit codes: 0 the call ran and the drop file was written back; 1 the set-up failed\n"
         "(command line, configuration, drop file); 2 a failure during the call; 3 the drop\n"
         "file could not be written back. Failures are logged in LINTEL.ERR in the working\n"
         "directory.\n";
}

int PrintProgramInfo(const lintel::CommandLine& cl, std::ostream& out) {
  // Help wins when both switches are given. Anything else prints the version, so the caller must
  // first have checked that one of the two is set.
  if (cl.help) {
    out << Usage();
  } else {
    out << VersionText("curalex");
  }
  out.flush();
  return lintel::exit_code::kCallEnded;
}

std::optional<int> BareStart(const std::vector<std::string>& args, bool at_terminal,
                             std::ostream& err) {
  // A single argument, even a mistyped one, rules the hint out.
  if (!args.empty() || !at_terminal) return std::nullopt;
  err << "Usage: curalex CONFIG [/FD] [/NODE=n] [/DROP=path] [switches]\n"
         "       curalex CONFIG [switches] /CHECK\n"
         "       curalex LOCAL\n"
         "Try 'curalex --help' for more information.\n";
  err.flush();
  return lintel::exit_code::kSetupFailed;
}

int CheckSetUp(platform::Platform& platform, const std::vector<std::string>& args) {
  lintel::Door door(platform, args);
  door.settings().InactivityLimit = kInactivityLimitSeconds;
  try {
    // The door runs this callback during its own check. The problems list is passed on by
    // reference, so what CheckDoorFiles adds joins the door's own findings.
    door.CheckSetUp([&](const auto& say, std::vector<std::string>& problems) {
      CheckDoorFiles(door, say, problems);
    });
  } catch (const lintel::DoorExit& e) {
    return e.code;
  }
  return lintel::exit_code::kSetupFailed;  // not reached: the check always ends the program
}

void CheckDoorFiles(lintel::Door& door,
                    const std::function<void(const std::string&, const std::string&)>& say,
                    std::vector<std::string>& problems) {
  platform::FileSystem& files = door.platform().files;
  const std::filesystem::path records = door.ResolvePath("curalex.dat");
  // Asked first so that a missing record file gets a message with the command that builds it. Open
  // can still fail afterwards, and then the system's error text is reported.
  if (!files.CanRead(records)) {
    problems.push_back(records.string() +
                       ": missing or unreadable (build it with curalex-db build SOURCE " +
                       records.string() + ")");
  } else {
    try {
      // The handle is a temporary and closes at the end of this statement. The count is rounded:
      // 2.6 records' worth of bytes gives 3, exactly 2.5 gives 2.
      const int64_t size = files.Open(records, platform::OpenMode::Read)->Size();
      say("Records", std::to_string(RecordCountForSize(size)) + " in " + records.string());
    } catch (const platform::FileError& e) {
      problems.push_back(records.string() + ": cannot be read (" + std::strerror(e.error) + ")");
    }
  }
  // The loop goes on after a missing screen, so one run can name both.
  for (const char* name : {"cur.ans", "cur.asc"}) {
    const std::filesystem::path screen = door.ResolvePath(name);
    if (!files.CanRead(screen))
      problems.push_back(screen.string() + ": title screen missing or unreadable");
  }
}

std::optional<int> RunWithoutCall(const std::vector<std::string>& args,
                                  const std::vector<int>& inherited) {
  const lintel::CommandLine cl = lintel::CommandLine::Parse(args);
  if (cl.help || cl.version) return PrintProgramInfo(cl, std::cout);
  // Standard input and standard error must both be terminals. With input redirected and no
  // arguments, BareStart gives nothing and the start goes on as it does for a BBS.
  if (std::optional<int> code =
          BareStart(args, isatty(STDIN_FILENO) && isatty(STDERR_FILENO), std::cerr))
    return code;
  if (!cl.check) return std::nullopt;
  platform::SystemClock clock;
  platform::ProcessEnvironment env;
  platform::LinuxMachine machine;
  platform::LocalScreen screen;
  NoScreen no_screen;
  platform::NoKeyboard no_keys;
  NoLines no_lines;
  NoShell no_shell;
  // The sysop runs /CHECK at a shell: every problem goes to standard error.
  platform::StandardStreamsReporter reporter(true);
  platform::RealFileSystem files;
  // The parts are matched by position, so their order must follow Platform. Those declared above
  // outlive p, which matters for &reporter, as p is given its address.
  platform::Platform p{clock,    screen,   no_screen, no_keys, no_lines,
                       no_shell, env,      machine,   files,   std::filesystem::current_path(),
                       nullptr,  &reporter};
  p.inherited_fds = inherited;
  p.describe_descriptor = platform::DescribeDescriptor;
  return CheckSetUp(p, args);
}

}  // namespace curalex
