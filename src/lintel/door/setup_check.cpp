// /CHECK: the set-up as start-up reads it, said on standard output, without a call; every
// problem found is one line on standard error naming the file or line and the reason, and
// the check then exits with the set-up's failure code.
#include "lintel/call/time_account.h"
#include "lintel/caller.h"
#include "lintel/door.h"
#include "lintel/door/caller_line.h"
#include "lintel/door/sysop_log.h"
#include "lintel/dropfile/registry.h"
#include "lintel/text.h"
#include "platform/monitor/socket.h"
#include "platform/platform.h"
#include "platform/serial_device.h"

namespace lintel {

namespace {
// Reports the set-up in labelled lines, using the same ReadSetUp as a real start, so that what is
// said is what a call would get. The state left in s_, line_ and time_ is turned into text, while
// problems are gathered in one list instead of stopping the report. The application's checks may
// add to that list before it is printed and counted. Control then leaves by a thrown DoorExit,
// whose code depends on whether the list is empty.
std::string OnOff(int16_t flag) { return flag != 0 ? "on" : "off"; }
}  // namespace

void Door::CheckSetUp(const SetUpChecks& application_checks) {
  ReadSetUp();
  auto say = [&](const std::string& label, const std::string& value) {
    // The longest label used here, Configuration with its colon, takes 14 characters, so a width
    // of 15 lines up the values with one space to spare.
    log_.Result(PadRight(label + ":", 15) + value);
  };
  std::vector<std::string> problems;
  const CommandLine& cl = command_line_;
  if (cl.local) {
    say("Mode", "local: the sysop at the console, no drop file");
  } else {
    say("Configuration", ResolvePath(cl.config_path).string());
    const DropFileFormat* format = FindFormatByKind(s_.DropFileKind);
    say("Drop file", ResolvePath(s_.DropFilePath).string() + " (" + (format ? format->name : "?") +
                         (cl.drop_path.empty() ? ", from line 1" : ", from /DROP=") + ")");
  }
  say("Caller", s_.UserName);
  say("Time left", std::to_string(s_.TimeLeftAtEntry) + " minutes");
  say("Node", std::to_string(s_.NodeNumber));
  std::string ansi =
      s_.AnsiEnabled ? "on" : "off in the drop file: the call asks the caller's terminal";
  ansi += "; colour " + OnOff(s_.ColourEnabled);
  if (!s_.GraphicsField.empty()) ansi += " (graphics \"" + s_.GraphicsField + "\")";
  say("ANSI", ansi);
  std::string port = "port " + std::to_string(s_.ComPort);
  if (!s_.ComPortName.empty()) port += " (\"" + s_.ComPortName + "\")";
  port += ", connect rate " + s_.BaudRate;
  // A local call replaces the text built so far; the other branches add to it. A named line is
  // looked at before the port number, which then no longer decides the connection.
  if (s_.LocalMode) {
    port = "none: a local call (connect rate LOCAL)";
  } else if (!line_.problem.empty()) {
    port += ", on " + line_.named_as + ": not usable";
    // Only noted here, so the rest of the report still comes out; StartDoor ends the start on the
    // same problem.
    problems.push_back(line_.named_as + ": " + line_.problem);
  } else if (line_.Named()) {
    port += ", on " + line_.Describe();
    // The describing function is optional and needs a descriptor, so it is called only when it is
    // set and the number is 0 or more; otherwise the kind is left out.
    const std::string kind = p_.describe_descriptor && line_.HandedOverFd() >= 0
                                 ? p_.describe_descriptor(line_.HandedOverFd())
                                 : "";
    if (!kind.empty()) port += " (" + kind + ")";
    if (line_.where == CallerLine::Where::Connect) port += ", not tried here";
  } else if (s_.ComPort > 0) {
    port += ", on the serial device " + platform::SerialDevicePath(p_.env, s_.ComPort);
  } else {
    port += ": no line to open";
  }
  say("Port", port);
  const std::string sysop = Trim(s_.SysopName);
  say("BBS", Trim(s_.BbsName) + (sysop.empty() ? "" : ", sysop " + sysop));
  say("Inactivity", std::to_string(time_.InactivityLimitSeconds() / 60) + " minutes" +
                        (cl.idle_minutes > 0 ? " (/IDLE=)" : ""));

  // The door's own folder: what a call writes there must be creatable by this user.
  for (const char* name : {"LINTEL.ERR", platform::monitor::kFolder}) {
    const std::filesystem::path path = ResolvePath(name);
    if (!p_.files.CanWrite(path))
      problems.push_back(path.string() + ": cannot be created or written by this user");
  }
  // Runs before the list is printed, so a problem added by the application counts towards the
  // total and the exit code.
  if (application_checks) application_checks(say, problems);

  for (const std::string& problem : problems) log_.ForSysop({"Problem: " + problem});
  if (!problems.empty()) {
    log_.Result("Checked only: " + std::to_string(problems.size()) +
                (problems.size() == 1 ? " problem" : " problems") +
                " found (on standard error); no call was started.");
    throw DoorExit{exit_code::kSetupFailed};
  }
  log_.Result("Checked only: no call was started, no line opened, nothing written or sent.");
  throw DoorExit{exit_code::kCallEnded};
}

}  // namespace lintel
