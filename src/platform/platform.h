// The platform seam: every service of the operating system that the door uses.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "codec/local_screen.h"
#include "platform/clock.h"
#include "platform/environment.h"
#include "platform/file_system.h"
#include "platform/keyboard.h"
#include "platform/monitor/endpoint.h"
#include "platform/monitor/query.h"
#include "platform/setup_reporter.h"
#include "platform/shell.h"
#include "platform/transport.h"

namespace platform {

// Shows the local screen wherever it is shown (the sysop's terminal, or nowhere).
class ScreenPresenter {
 public:
  virtual ~ScreenPresenter() = default;
  virtual void Present(const LocalScreen& screen) = 0;
  // False where the screen goes nowhere (a door without a sysop's terminal).
  virtual bool Shows() const { return true; }
};

// The presenter of a door with no sysop's terminal: the screen is kept, and shown nowhere.
class NoScreen : public ScreenPresenter {
 public:
  void Present(const LocalScreen&) override {}
  bool Shows() const override { return false; }
};

struct Platform {
  Clock& clock;
  LocalScreen& screen;
  ScreenPresenter& presenter;
  LocalKeyboard& keyboard;
  TransportFactory& transports;
  Shell& shell;
  Environment& env;
  Machine& machine;
  FileSystem& files;
  std::filesystem::path work_dir;  // the door's working directory
  // Ends the door in order when the process was told to stop (SIGINT, SIGTERM) or hung up.
  int (*pending_signal)() = nullptr;
  // Standard error and output for the set-up's reports; nullptr: nowhere.
  SetupReporter* setup = nullptr;
  // Readable once a signal has come (see signals.h); -1: none to watch.
  int signal_fd = -1;
  // The descriptors open when the program started, before it opened any of its own: the only
  // ones a BBS can have handed over (LINTEL_COMM_FD, DOOR32.SYS line 2, standard I/O).
  std::vector<int> inherited_fds = {0, 1, 2};
  // What a descriptor is, for /CHECK ("a TCP socket", "a pseudo-terminal", "not open" ...).
  std::function<std::string(int fd)> describe_descriptor = nullptr;
  // Readable once the process that started the door has gone (a BBS that was killed or
  // crashed); -1: none to watch.
  int parent_gone_fd = -1;
  std::function<bool()> parent_gone = nullptr;
  // Opens the sysop's monitor socket once the door knows its node: the server, or nullptr
  // with the reason in `why`. Unset: no monitor (a scenario test may give a fake one).
  std::function<monitor::Endpoint*(int node, std::string& why)> open_monitor = nullptr;
  // Who's online: the greetings of the nodes of a door folder's monitor/, all asked at once and
  // waited for at most timeout_ms. Unset: no other node is on. The real platform gives
  // monitor::AskDoorFolder, which touches real sockets and real time, so a door on fakes never
  // reaches it unless its test says so.
  std::function<std::vector<monitor::NodeReply>(const std::filesystem::path& dir, int timeout_ms)>
      ask_nodes = nullptr;
};

}  // namespace platform
