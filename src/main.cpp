// The program: builds the real platform for the way the door was started and runs Curalex.
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <optional>

#include "curalex/application.h"
#include "lintel/door.h"
#include "platform/fd_transport.h"
#include "platform/screen_renderer.h"
#include "platform/signals.h"
#include "platform/system_services.h"
#include "platform/terminal.h"
#include "platform/terminal_keyboard.h"

namespace {

class NoScreen : public platform::ScreenPresenter {
 public:
  void Present(const platform::LocalScreen&) override {}
};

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
  if (auto named = env.Get("LINTEL_COMM_FD"); named && !named->empty()) caller.push_back(std::atoi(named->c_str()));
  for (int c : caller) {
    if (IsControllingTerminal(c)) {  // the caller's own line: no sysop keys, no mirror on it
      close(fd);
      return -1;
    }
  }
  return fd;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  platform::InstallSignalHandlers();

  platform::SystemClock clock;
  platform::ProcessEnvironment env;
  platform::LinuxMachine machine;
  platform::LocalScreen screen;
  platform::RealFileSystem files;
  platform::RealTransportFactory transports(env);

  const bool local = lintel::CommandLine::Parse(args).local;
  const int tty = OpenSysopTerminal(local, env);
  std::unique_ptr<platform::Terminal> terminal;
  std::unique_ptr<platform::ScreenRenderer> renderer;
  std::unique_ptr<platform::LocalKeyboard> keyboard;
  NoScreen no_screen;
  platform::ScreenPresenter* presenter = &no_screen;
  if (tty >= 0) {
    terminal = std::make_unique<platform::Terminal>(tty);
    renderer = std::make_unique<platform::ScreenRenderer>(*terminal);
    keyboard = std::make_unique<platform::TerminalKeyboard>(*terminal, clock);
    presenter = renderer.get();
  } else {
    keyboard = std::make_unique<platform::NoKeyboard>();
  }
  platform::InteractiveShell shell([&](bool back) {
    if (!terminal) return;
    terminal->SetRaw(back);
    if (back) renderer->Invalidate();
  });

  platform::Platform p{clock, screen, *presenter, *keyboard, transports, shell, env, machine, files,
                       std::filesystem::current_path(), &platform::PendingSignal};
  int code = 0;
  {
    lintel::Door door(p, args);
    curalex::Application app(door);
    try {
      app.Run();
    } catch (const lintel::DoorExit& e) {
      code = e.code;
    }
  }
  renderer.reset();
  keyboard.reset();
  terminal.reset();
  if (tty >= 0) close(tty);
  return code;
}
