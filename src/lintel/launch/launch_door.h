// What RunDoor does before a call: --help, --version, a bare start and /CHECK, each answered on
// the standard streams; /CHECK over a given platform (the tests give fakes); and the body's run
// on a door, which RunDoor and the scripted runs share.
#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "lintel/launch.h"

namespace platform {
struct Platform;
}  // namespace platform

namespace lintel {

struct CommandLine;
class Door;

// The application's body run on the door: the DoorInfo's name, version and limit set, a body
// that returns ending the call as EndDoor("Y") would; anything it lets out (a RuntimeFailure, a
// file error, any other exception) goes to the error trap. Returns the exit code.
int RunBody(Door& door, const DoorInfo& info, const std::function<void(Call&)>& body);
// --help or --version on out (the DoorInfo's texts, or "PROGRAM VERSION"); the exit code (0).
int PrintProgramInfo(const CommandLine& cl, const DoorInfo& info, std::ostream& out);
// A start with no arguments at all from a terminal, when the application gave a text for it:
// the text goes to err and the exit code is 1; nothing when the door should start as it does
// for a BBS.
std::optional<int> BareStart(const std::vector<std::string>& args, bool at_terminal,
                             const DoorInfo& info, std::ostream& err);
// /CHECK over the given platform: the exit code (0 understood, 1 a set-up failure).
int CheckDoor(platform::Platform& platform, const std::vector<std::string>& args,
              const DoorInfo& info);
// --help, --version, a bare start at a terminal and /CHECK on the real machine; nothing when
// the arguments ask for a call. inherited: the descriptors the program started with.
std::optional<int> AnswerWithoutCall(const std::vector<std::string>& args,
                                     const std::vector<int>& inherited, const DoorInfo& info);

}  // namespace lintel
