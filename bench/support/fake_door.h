// The door on the fakes for the in-process benchmarks: virtual time, scripted keys and caller
// bytes, and the real file system in the benchmark's own folder.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "lintel/door.h"
#include "lintel/call/call_phase.h"
#include "lintel/call/door_settings.h"
#include "lintel/call/time_account.h"
#include "lintel/caller.h"
#include "lintel/display/door_output.h"
#include "lintel/serial/serial_port.h"
#include "platform/platform.h"
#include "platform/file_system.h"
#include "support/connected_call.h"
#include "support/fakes.h"

namespace bench {

struct FakeDoor {
  fakes::FakeClock clock;
  platform::LocalScreen screen;
  fakes::NullPresenter presenter;
  fakes::FakeKeyboard keyboard{clock};
  fakes::FakeTransportFactory transports{clock};
  fakes::FakeShell shell{clock};
  fakes::FakeEnvironment env;
  fakes::FakeMachine machine;
  platform::RealFileSystem files;
  platform::Platform platform;
  lintel::Door door;
  FakeDoor(const std::filesystem::path& dir, std::vector<std::string> args)
      : platform{clock, screen,  presenter, keyboard, transports, shell,
                 env,   machine, files,     dir,      nullptr},
        door(platform, std::move(args)) {}
};

}  // namespace bench
