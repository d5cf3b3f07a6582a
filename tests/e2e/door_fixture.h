// What the end-to-end tests share: a door directory, a DOOR.SYS, and the caller's side.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "e2e/child_process.h"
#include "support/door_harness.h"

namespace e2e {

// A door directory with the shipped title screens and a database built by the tool.
struct DoorDirectory {
  fakes::TempDir dir;
  DoorDirectory();
  std::string Path(const std::string& name) const { return (dir.path() / name).string(); }
  void Write(const std::string& name, const std::string& bytes) const { fakes::WriteFile(dir.path() / name, bytes); }
  std::string Read(const std::string& name) const { return fakes::ReadFile(dir.path() / name); }
};

// A 52-line DOOR.SYS for JOHN DOE with 45 minutes left.
std::vector<std::string> DoorSysLines();

// The door's configuration file in d, naming the drop file `drop`.
void Configure(DoorDirectory& d, const std::string& drop);

// The caller's side of a call on standard input and output.
struct Caller {
  DoorDirectory& d;
  Child door;
  explicit Caller(DoorDirectory& dir, Child::Kind kind = Child::Kind::Pipes,
                  std::vector<std::string> args = {"door.cfg", "/FD"},
                  const std::vector<std::string>& env = {});
  // Answers the terminal probe; between_prompts runs while the first Enter prompt is up.
  void ToTheMenu(const std::function<void()>& between_prompts = nullptr);
};

}  // namespace e2e
