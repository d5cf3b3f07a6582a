// RunDoor: builds the real platform for the way the door was started and runs the
// application's body on it.
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "codec/local_screen.h"
#include "lintel/door.h"
#include "lintel/door/command_line.h"
#include "lintel/failure.h"
#include "lintel/launch.h"
#include "lintel/launch/escaped_failure.h"
#include "lintel/launch/launch_door.h"
#include "lintel/monitor/publish.h"
#include "platform/descriptors.h"
#include "platform/file_system.h"
#include "platform/interactive_shell.h"
#include "platform/monitor/query.h"
#include "platform/monitor/server.h"
#include "platform/monitor/shell.h"
#include "platform/screen_renderer.h"
#include "platform/setup_reporter.h"
#include "platform/signals.h"
#include "platform/sysop_interrupt.h"
#include "platform/system_services.h"
#include "platform/terminal.h"
#include "platform/terminal_keyboard.h"
#include "platform/transport_factory.h"

namespace lintel {

namespace {

// True when fd is this process's controlling terminal (/dev/tty names the same device).
bool IsControllingTerminal(int fd) { return isatty(fd) && tcgetpgrp(fd) != -1; }

// The sysop's terminal: in local mode the one the door was started in; otherwise the
// controlling terminal, unless it is the caller's own line.
int OpenSysopTerminal(bool local, const platform::Environment& env) {
  if (local && !isatty(0)) return -1;
  int fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return -1;
  if (local) return fd;
  std::vector<int> caller = {0, 1};
  if (auto named = env.Get("LINTEL_COMM_FD"); named && !named->empty())
    caller.push_back(std::atoi(named->c_str()));
  for (int c : caller) {
    if (IsControllingTerminal(c)) {  // the caller's own line: no sysop keys, no mirror on it
      close(fd);
      return -1;
    }
  }
  return fd;
}

platform::LineOptions LineOptionsOf(const CommandLine& cl) {
  platform::LineOptions options;
  using P = CommandLine::Protocol;
  options.protocol = cl.protocol == P::Telnet ? platform::LineProtocol::Telnet
                     : cl.protocol == P::Raw  ? platform::LineProtocol::Raw
                                              : platform::LineProtocol::Auto;
  options.connect = cl.connect;
  return options;
}

// The whole program; anything it lets out is caught by RunDoor.
int RunOnThisMachine(int argc, char** argv, const DoorInfo& info,
                     const std::function<void(Call&)>& body) {
  // Before the door opens anything of its own: only these can have been handed over.
  const std::vector<int> inherited = platform::OpenDescriptors();
  // Asked at once: a BBS that dies while the door starts has reparented it by the watch.
  const pid_t started_by = getppid();
  const std::vector<std::string> args(argv + 1, argv + argc);
  // --help, --version and /CHECK answer on the standard streams and start no call.
  if (std::optional<int> code = AnswerWithoutCall(args, inherited, info)) return *code;
  platform::InstallSignalHandlers();

  platform::SystemClock clock;
  platform::ProcessEnvironment env;
  platform::LinuxMachine machine;
  platform::LocalScreen screen;
  platform::RealFileSystem files;
  const CommandLine command_line = CommandLine::Parse(args);
  platform::SysopInterrupt interrupt(&platform::PendingSignal);
  platform::RealTransportFactory transports(env, &interrupt, LineOptionsOf(command_line));
  // Set-up problems go to standard error unless it is the caller's line or a terminal.
  platform::StandardStreamsReporter reporter(platform::StandardErrorIsALog(
      command_line.HandsOverCaller() ? platform::HandedOverDescriptors(env) : std::vector<int>{}));

  const bool local = command_line.local;
  const int tty = OpenSysopTerminal(local, env);
  std::unique_ptr<platform::Terminal> terminal;
  std::unique_ptr<platform::ScreenRenderer> renderer;
  std::unique_ptr<platform::LocalKeyboard> keyboard;
  platform::NoScreen no_screen;
  platform::ScreenPresenter* presenter = &no_screen;
  if (tty >= 0) {
    terminal = std::make_unique<platform::Terminal>(tty);
    renderer = std::make_unique<platform::ScreenRenderer>(*terminal);
    keyboard = std::make_unique<platform::TerminalKeyboard>(*terminal, clock);
    presenter = renderer.get();
  } else {
    keyboard = std::make_unique<platform::NoKeyboard>();
  }
  interrupt.SetKeyboard(keyboard.get());
  platform::InteractiveShell shell(tty, [&](bool back) {
    if (!terminal) return;
    terminal->SetRaw(back);
    if (back) renderer->Invalidate();
  });

  // F5 runs the shell of a monitor that asks for it, else the local one.
  platform::monitor::SysopShell sysop_shell(shell, nullptr);
  std::unique_ptr<platform::monitor::Server> monitor;
  std::unique_ptr<MonitorPublisher> publisher;  // what the monitors are shown

  platform::Platform p{clock,
                       screen,
                       *presenter,
                       *keyboard,
                       transports,
                       sysop_shell,
                       env,
                       machine,
                       files,
                       std::filesystem::current_path(),
                       &platform::PendingSignal};
  p.setup = &reporter;
  p.signal_fd = platform::SignalWakeFd();
  p.inherited_fds = inherited;
  p.describe_descriptor = platform::DescribeDescriptor;
  // A BBS that is killed or crashes may never close the caller's line: the door outlives
  // nobody. A local call has the sysop at the terminal instead.
  const platform::UniqueFd parent(local ? -1 : platform::WatchParent(started_by));
  p.parent_gone_fd = parent.Get();
  p.parent_gone = [fd = parent.Get()] { return platform::ParentGone(fd); };
  p.open_monitor = [&](int node, std::string& why) {
    platform::monitor::ServerOptions options;
    options.work_dir = p.work_dir;
    options.node = node;
    monitor = platform::monitor::Server::Open(options, why);
    sysop_shell.SetServer(monitor.get());
    interrupt.SetServer(monitor.get());
    publisher = monitor ? std::make_unique<MonitorPublisher>(*monitor) : nullptr;
    return publisher.get();
  };
  // Who's online: while this door waits for the others' answers it goes on answering theirs,
  // so two doors asking at the same moment see each other.
  p.ask_nodes = [&monitor](const std::filesystem::path& dir, int timeout_ms) {
    return platform::monitor::AskDoorFolderServing(dir, timeout_ms, monitor.get());
  };
  const std::string program = info.program.empty() ? std::string("Lintel") : info.program;
  int code = exit_code::kCallEnded;
  std::string farewell;
  try {
    Door door(p, args);
    code = RunBody(door, info, body);
    farewell = door.Farewell();
  } catch (const std::exception& e) {
    // Nothing is meant to get here; if it does, the terminal is still put back below.
    code = exit_code::kRunTimeFailure;
    farewell = program + ": " + e.what() + "\r\n";
  } catch (...) {
    code = exit_code::kRunTimeFailure;
    farewell = program + ": an unexpected failure ended the door\r\n";
  }
  interrupt.SetKeyboard(nullptr);
  interrupt.SetServer(nullptr);
  renderer.reset();
  keyboard.reset();
  terminal.reset();
  if (tty >= 0) {
    // Shown on the normal screen, after the alternate screen has gone.
    if (!farewell.empty()) {
      ssize_t n = write(tty, farewell.data(), farewell.size());
      (void)n;
    }
    close(tty);
  }
  return code;
}

}  // namespace

int RunDoor(int argc, char** argv, const DoorInfo& info, const std::function<void(Call&)>& body) {
  // The contract is an exit code: nothing gets past here, not even a failure before the door
  // (the working folder gone, the arguments unreadable). It is said on standard error only
  // when that is not the caller's line or a terminal.
  try {
    return RunOnThisMachine(argc, argv, info, body);
  } catch (...) {
    const RuntimeFailure f = FailureOfException(std::current_exception());
    if (platform::StandardErrorIsALog({STDIN_FILENO, STDOUT_FILENO})) {
      const std::string line = (info.program.empty() ? std::string("Lintel") : info.program) +
                               ": " + FailureLine(f) + "\n";
      ssize_t n = write(STDERR_FILENO, line.data(), line.size());
      (void)n;
    }
    return exit_code::kSetupFailed;
  }
}

}  // namespace lintel
