// A door's program from argc/argv to its exit code: the real line and terminal set up for the
// way the BBS started the door, the application's body run, the exit caught, the farewell shown.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "lintel/call.h"

namespace lintel {

// What the application says of itself and the hooks the launcher calls.
struct DoorInfo {
  // The name shown on the status line and in the goodbye ("Thank you for using ..."), and the
  // version beside it.
  std::string name;
  std::string version;
  // The program's name in the sysop's messages ("Curalex: ..." when a failure ends the door).
  std::string program;
  // Seconds without a key before the caller is put out; /IDLE= may shorten it. Under a minute
  // stands for the framework's default.
  int16_t inactivity_limit = 0;
  // --help and --version: the text written to standard output (exit code 0); empty gives a
  // line with the program's name and version.
  std::string help_text;
  std::string version_text;
  // A start with no arguments from a terminal (a sysop trying the program): this text goes to
  // standard error and the program ends with exit code 1. Empty: such a start is taken as a
  // BBS's stdio door.
  std::string bare_start_text;
  // /CHECK: the application's checks of its own files, after the framework's of the
  // configuration and the drop file. say(label, value) adds a report line; each problem (one
  // line naming the file and the reason) makes the check fail with exit code 1.
  using Say = std::function<void(const std::string& label, const std::string& value)>;
  std::function<void(Call& call, const Say& say, std::vector<std::string>& problems)> check;
};

// Runs the door: --help, --version, a bare start and /CHECK answered without a call; otherwise
// the caller's line opened (LOCAL, a drop file's serial port, /FD and LINTEL_COMM_FD, a
// DOOR32.SYS handle, a telnet or TCP socket, /CONNECT=), the DoorInfo's name, version and limit
// set, and body run with the call. body normally ends with EndDoor; if it returns, the door
// ends as EndDoor("Y") would. Anything else out of body goes to the error trap as a failure of
// the call: a RuntimeFailure as it is, any other exception as failure 51 ("Internal error", 7
// for std::bad_alloc) with its what() on the log's second line; the trap writes nothing back.
// An exception from the /CHECK hook is one problem line of the check. Returns the exit code
// (lintel::exit_code), whatever happens: nothing is let out of RunDoor.
int RunDoor(int argc, char** argv, const DoorInfo& info, const std::function<void(Call&)>& body);

}  // namespace lintel
