// A door's call run on the framework's fakes, for the door's own tests: the caller's bytes and
// the sysop's keys arrive at virtual times, every wait passes at once on a virtual clock (an
// idle caller meets the inactivity limit in no real time), and what the call left behind comes
// back: the bytes the caller's line received, the sysop's screen, the exit code and the door
// folder's files, the written-back drop file and LINTEL.ERR among them.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "lintel/call.h"
#include "lintel/keys.h"
#include "lintel/launch.h"
#include "lintel/online.h"

namespace lintel::testing {

// Bytes the caller sends, all due at at_ms (virtual milliseconds since the door started).
struct CallerBytes {
  int64_t at_ms = 0;
  std::string bytes;
};

// A key at the sysop's keyboard, due at at_ms.
struct SysopKey {
  int64_t at_ms = 0;
  Key key;
};

struct Script {
  // The command line after the program's name, as a BBS gives it: {"LOCAL"} for the sysop at
  // the console; {"door.cfg", "/FD"} for a caller on the door's standard I/O, the
  // configuration naming the drop file. Any line the door opens is the scripted caller's.
  std::vector<std::string> arguments = {"LOCAL"};
  // The door folder as the call starts: a name (relative, "/" between folders) and its bytes.
  // The configuration and the drop file go here, with the door's own files. The folder is the
  // call's working directory: a relative drop file name in the configuration is found there.
  std::map<std::string, std::string> files;
  // What the caller types, in order of time.
  std::vector<CallerBytes> caller;
  // The caller's terminal answers the door's ANSI and character-set probes, as a modern
  // terminal does; false: a dumb terminal that answers nothing.
  bool caller_answers_ansi = true;
  // The caller's line drops at this virtual time; -1: it stays up.
  int64_t carrier_drop_ms = -1;
  // The sysop's keys, in order of time.
  std::vector<SysopKey> sysop;
  // The other nodes who's online finds in the door folder (none by default: the call never
  // asks the real machine). self is ignored; answered false lists a node that did not answer.
  std::vector<OnlineNode> other_nodes;
  // The process environment the door sees (nothing else of the real one).
  std::map<std::string, std::string> environment;
};

struct Result {
  // The program's exit code (lintel::exit_code); -1 when the script ran out while the door
  // still waited for something (see stalled).
  int exit_code = -1;
  // Every byte the caller's line received, escape sequences and all.
  std::string sent;
  // The sysop's screen at the end, 25 rows of 80 characters (the caller's screen as the door
  // mirrors it, with the status lines in rows 24 and 25).
  std::vector<std::string> screen;
  // The door folder after the call, every file by its name as in Script::files: the
  // written-back drop file and the files the door wrote included.
  std::map<std::string, std::string> files;
  // LINTEL.ERR's bytes (empty when none was written), and what the door said on standard
  // error (its set-up problems), one entry a line.
  std::string error_log;
  std::vector<std::string> standard_error;
  // The virtual time when the call ended.
  int64_t ended_at_ms = 0;
  // The door waited, but nothing scripted was left and an hour of virtual time passed with
  // nothing happening (or six hours in all): the call was stopped there.
  bool stalled = false;
};

// Runs the door as RunDoor would, on the fakes: body runs with the call (EndDoor or a return
// end it, a RuntimeFailure goes to the error trap), in a door folder made for the run and
// removed after it.
Result RunScripted(const Script& script, const DoorInfo& info,
                   const std::function<void(Call&)>& body);

}  // namespace lintel::testing
