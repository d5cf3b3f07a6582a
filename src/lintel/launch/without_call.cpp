// --help, --version, a bare start and /CHECK: answers on the standard streams, no terminal, no
// call.
#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <memory>

#include "codec/local_screen.h"
#include "lintel/door.h"
#include "lintel/door/command_line.h"
#include "lintel/failure.h"
#include "lintel/launch/escaped_failure.h"
#include "lintel/launch/launch_door.h"
#include "platform/descriptors.h"
#include "platform/file_system.h"
#include "platform/platform.h"
#include "platform/system_services.h"
#include "platform/terminal_keyboard.h"

namespace lintel {

namespace {

// /CHECK reaches no caller.
class NoLines : public platform::TransportFactory {
 public:
  std::unique_ptr<platform::Transport> Open(platform::LineKind, int) override { return nullptr; }
};

class NoShell : public platform::Shell {
 public:
  bool Available() const override { return false; }
  bool Start() override { return false; }
  int Fd() const override { return -1; }
  bool Running() override { return false; }
  void HangUp() override {}
};
}  // namespace

int PrintProgramInfo(const CommandLine& cl, const DoorInfo& info, std::ostream& out) {
  if (cl.help && !info.help_text.empty()) {
    out << info.help_text;
  } else if (!cl.help && !info.version_text.empty()) {
    out << info.version_text;
  } else {
    out << (info.program.empty() ? info.name : info.program) << ' ' << info.version << '\n';
  }
  out.flush();
  return exit_code::kCallEnded;
}

std::optional<int> BareStart(const std::vector<std::string>& args, bool at_terminal,
                             const DoorInfo& info, std::ostream& err) {
  if (!args.empty() || !at_terminal || info.bare_start_text.empty()) return std::nullopt;
  err << info.bare_start_text;
  err.flush();
  return exit_code::kSetupFailed;
}

int CheckDoor(platform::Platform& platform, const std::vector<std::string>& args,
              const DoorInfo& info) {
  Door door(platform, args);
  Call call(door);
  call.SetInactivityLimit(info.inactivity_limit);
  try {
    door.CheckSetUp([&](const auto& say, std::vector<std::string>& problems) {
      if (!info.check) return;
      try {
        info.check(call, say, problems);
      } catch (const DoorExit&) {
        throw;
      } catch (...) {
        // The door's own checks could not finish: that is a problem of the set-up too.
        problems.push_back("the door's own checks stopped: " +
                           FailureLine(FailureOfException(std::current_exception())));
      }
    });
  } catch (const DoorExit& e) {
    return e.code;
  }
  return exit_code::kSetupFailed;  // not reached: the check always ends the program
}

std::optional<int> AnswerWithoutCall(const std::vector<std::string>& args,
                                     const std::vector<int>& inherited, const DoorInfo& info) {
  const CommandLine cl = CommandLine::Parse(args);
  if (cl.help || cl.version) return PrintProgramInfo(cl, info, std::cout);
  if (std::optional<int> code =
          BareStart(args, isatty(STDIN_FILENO) && isatty(STDERR_FILENO), info, std::cerr))
    return code;
  if (!cl.check) return std::nullopt;
  platform::SystemClock clock;
  platform::ProcessEnvironment env;
  platform::LinuxMachine machine;
  platform::LocalScreen screen;
  platform::NoScreen no_screen;
  platform::NoKeyboard no_keys;
  NoLines no_lines;
  NoShell no_shell;
  // The sysop runs /CHECK at a shell: every problem goes to standard error.
  platform::StandardStreamsReporter reporter(true);
  platform::RealFileSystem files;
  platform::Platform p{clock,    screen,   no_screen, no_keys, no_lines,
                       no_shell, env,      machine,   files,   std::filesystem::current_path(),
                       nullptr,  &reporter};
  p.inherited_fds = inherited;
  p.describe_descriptor = platform::DescribeDescriptor;
  p.ask_nodes = platform::monitor::AskDoorFolder;
  return CheckDoor(p, args, info);
}

}  // namespace lintel
