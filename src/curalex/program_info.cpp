// --help, --version and /CHECK: answers on the standard streams, no terminal, no call.
#include "curalex/program_info.h"

#include <cstring>
#include <filesystem>
#include <functional>
#include <iostream>

#include "curalex/record_file.h"
#include "lintel/door.h"
#include "lintel/launch/call_door.h"
#include "lintel/launch/launch_door.h"
#include "platform/file_system.h"
#include "platform/platform.h"

namespace curalex {

std::string Usage() {
  // The leading std::string lets + join the pieces; the adjacent literals after kVersion merge at
  // compile time, so a new line needs its own \n and no +. The /IDLE range must agree with
  // kInactivityLimitSeconds: 15000 / 60 = 250.
  return std::string("Curalex ") + kVersion +
         ", a medical reference door for BBSes.\n"
         "\n"
         "Usage: curalex CONFIG [/FD] [/NODE=n] [/DROP=path] [/n | /%IRQ%] [/QEMM]\n"
         "               [/TELNET | /RAW] [/CONNECT=host:port] [/UTF8 | /CP437]\n"
         "               [/IDLE=minutes]\n"
         "       curalex CONFIG [switches] /CHECK\n"
         "       curalex LOCAL\n"
         "       curalex --help | --version\n"
         "\n"
         "  CONFIG       the door's configuration file: drop-file path, BBS name, sysop's first\n"
         "               and last name, one to a line\n"
         "  /FD          the caller is on the connection the BBS hands over: standard input and\n"
         "               output, or the descriptor in LINTEL_COMM_FD\n"
         "  /NODE=n      the node number for %PCBNODE% and %WCNODEID% in the drop-file path\n"
         "  /DROP=path   the drop file itself, in place of the configuration's first line\n"
         "  /n, /%IRQ%   interrupt line of a serial port (accepted, unused on Linux)\n"
         "  /QEMM        no system report\n"
         "  /EMERGENCY=n the emergency number the caller's notices give (without it: \"your\n"
         "               local emergency number\")\n"
         "  /CRISIS=text a crisis line for a caller who types words of self-harm\n"
         "  /TELNET      speak telnet on the caller's line (the default on a TCP socket)\n"
         "  /RAW         a plain byte stream, even on a TCP socket\n"
         "  /CONNECT=host:port  connect to a BBS that waits for its door there (implies /FD)\n"
         "  /UTF8, /CP437  the caller's character set, instead of asking the terminal\n"
         "  /IDLE=minutes  the inactivity limit, 1 to 250 (default 250)\n"
         "  /CHECK       read the configuration and the drop file, print what they hold and end;\n"
         "               no call, no terminal, nothing written\n"
         "  LOCAL        the sysop uses the door at this terminal, without a BBS\n"
         "\n"
         "Without /FD the caller is on the serial device of the drop file's port:\n"
         "LINTEL_COM<n> if set, else /dev/ttyS<n-1>.\n"
         "\n"
         "Exit codes: 0 the call ran and the drop file was written back; 1 the set-up failed\n"
         "(command line, configuration, drop file); 2 a failure during the call; 3 the drop\n"
         "file could not be written back. Failures are logged in LINTEL.ERR in the working\n"
         "directory.\n";
}

namespace {
// The bare start's text: the short usage and where to read more.
const char* const kBareStartText =
    "Usage: curalex CONFIG [/FD] [/NODE=n] [/DROP=path] [switches]\n"
    "       curalex CONFIG [switches] /CHECK\n"
    "       curalex LOCAL\n"
    "Try 'curalex --help' for more information.\n";
}  // namespace

lintel::DoorInfo DoorDescription() {
  lintel::DoorInfo info;
  info.name = "Tarnwick's Curalex ";
  info.version = kVersion;
  info.program = "Curalex";
  info.inactivity_limit = kInactivityLimitSeconds;
  info.help_text = Usage();
  info.version_text = VersionText("curalex");
  info.bare_start_text = kBareStartText;
  info.check = CheckDoorFiles;
  return info;
}

int PrintProgramInfo(const lintel::CommandLine& cl, std::ostream& out) {
  return lintel::PrintProgramInfo(cl, DoorDescription(), out);
}

std::optional<int> BareStart(const std::vector<std::string>& args, bool at_terminal,
                             std::ostream& err) {
  return lintel::BareStart(args, at_terminal, DoorDescription(), err);
}

int CheckSetUp(platform::Platform& platform, const std::vector<std::string>& args) {
  return lintel::CheckDoor(platform, args, DoorDescription());
}

void CheckDoorFiles(lintel::Call& call, const lintel::DoorInfo::Say& say,
                    std::vector<std::string>& problems) {
  // The record file through the platform's file system, as the record features read it.
  platform::FileSystem& files = lintel::DoorOf(call).platform().files;
  const std::filesystem::path records = call.ResolvePath("curalex.dat");
  if (!files.CanRead(records)) {
    problems.push_back(records.string() +
                       ": missing or unreadable (build it with curalex-db build SOURCE " +
                       records.string() + ")");
  } else {
    try {
      const int64_t size = files.Open(records, platform::OpenMode::Read)->Size();
      say("Records", std::to_string(RecordCountForSize(size)) + " in " + records.string());
    } catch (const platform::FileError& e) {
      problems.push_back(records.string() + ": cannot be read (" + std::strerror(e.error) + ")");
    }
  }
  for (const char* name : {"cur.ans", "cur.asc"}) {
    const std::filesystem::path screen = call.ResolvePath(name);
    if (!files.CanRead(screen))
      problems.push_back(screen.string() + ": title screen missing or unreadable");
  }
}

}  // namespace curalex
