// For runs of the built binary: a door's working directory, a DOOR.SYS to call with, and the
// caller's way to the main menu.
#pragma once

#include <string>
#include <vector>

#include "e2e/child_process.h"
#include "support/door_harness.h"

namespace e2e {

// The shipped title screens and a database built by the tool, in a temporary directory.
struct DoorDirectory {
  fakes::TempDir dir;
  DoorDirectory();
  std::string Path(const std::string& name) const { return (dir.path() / name).string(); }
  void Write(const std::string& name, const std::string& bytes) const {
    fakes::WriteFile(dir.path() / name, bytes);
  }
  std::string Read(const std::string& name) const { return fakes::ReadFile(dir.path() / name); }
};

// A DOOR.SYS of 52 lines: JOHN DOE on COM1 at 19200, node 2, 45 minutes left.
std::vector<std::string> DoorSysLines();

// Answers the terminal probe and both Enter prompts; between_prompts runs while the first is
// up. Test assertions inside; check HasFatalFailure() after it.
void ToTheMenu(Child& door, const std::function<void()>& between_prompts = nullptr);

}  // namespace e2e
