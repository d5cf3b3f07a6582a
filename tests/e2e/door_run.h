// For runs of the built binary: a door's working directory, a DOOR.SYS to call with, and the
// caller's way to the main menu.
#pragma once

#include <functional>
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

// The door's configuration file in d, naming the drop file `drop`.
void Configure(DoorDirectory& d, const std::string& drop);

// The door's UTF-8 probe: its cursor position, the three-byte character and the request.
inline constexpr const char* kCharsetProbe = "\xc3\xa3\x1b[6n";
// What a terminal answers to the probe at the end of `output`: the column after one glyph
// (UTF-8) or after three (CP437).
std::string CharsetProbeAnswer(const std::string& output, bool utf8);

// Answers the terminal probes as a CP437 terminal (or a UTF-8 one) and both Enter prompts;
// between_prompts runs while the first is up. Test assertions inside; check
// HasFatalFailure() after it.
void ToTheMenu(Child& door, const std::function<void()>& between_prompts = nullptr,
               bool utf8 = false);

// The caller's side of a call on standard input and output.
struct Caller {
  DoorDirectory& d;
  Child door;
  explicit Caller(DoorDirectory& dir, Child::Kind kind = Child::Kind::Pipes,
                  std::vector<std::string> args = {"door.cfg", "/FD"},
                  const std::vector<std::string>& env = {});
  // A BBS call (door.cfg /FD) by another copy of the program, run as another user.
  Caller(DoorDirectory& dir, Child::Kind kind, const std::string& binary, Child::User user);
  // To the menu and out again with the goodbye; the exit code.
  int CallAndLeave();
  void ToTheMenu(const std::function<void()>& between_prompts = nullptr, bool utf8 = false) {
    e2e::ToTheMenu(door, between_prompts, utf8);
  }
};

}  // namespace e2e
