// What the program answers without starting a call: --help, --version and /CHECK.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "curalex/version.h"
#include "lintel/door/command_line.h"
#include "lintel/launch.h"
#include "platform/platform.h"

namespace curalex {

// The door's own inactivity limit, 250 minutes: the sysop's /IDLE= may set a shorter one.
inline constexpr int16_t kInactivityLimitSeconds = 15000;

// The usage text of --help.
std::string Usage();
// What Curalex tells the framework of itself: its names and version, its inactivity limit, the
// texts of --help, --version and a bare start, and its /CHECK of its own files.
lintel::DoorInfo DoorDescription();
// --help or --version on out; the exit code (0).
int PrintProgramInfo(const lintel::CommandLine& cl, std::ostream& out);
// /CHECK over the given platform: the exit code (0 understood, 1 a set-up failure).
int CheckSetUp(platform::Platform& platform, const std::vector<std::string>& args);
// /CHECK's look at the door's own files: the record file (and how many records it holds) and
// the title screens.
void CheckDoorFiles(lintel::Call& call, const lintel::DoorInfo::Say& say,
                    std::vector<std::string>& problems);
// A start with no arguments at all from a terminal: a sysop trying the program, not a BBS.
// The short usage and where to read more go to err at once; the exit code (1), or nothing
// when the door should start as it does for a BBS.
std::optional<int> BareStart(const std::vector<std::string>& args, bool at_terminal,
                             std::ostream& err);

}  // namespace curalex
