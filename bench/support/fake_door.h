// The door on the fakes for the in-process benchmarks: virtual time, scripted keys and caller
// bytes, and the real file system in the benchmark's own folder.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "lintel/door.h"
#include "platform/fake/fakes.h"
#include "platform/file_system.h"
#include "platform/platform.h"
#include "support/connected_call.h"

namespace bench {

struct FakeDoor : fakes::FakeServices {
  platform::RealFileSystem files;
  platform::Platform platform;
  lintel::Door door;
  FakeDoor(const std::filesystem::path& dir, std::vector<std::string> args)
      : platform(On(files, dir)), door(platform, std::move(args)) {}
};

}  // namespace bench
