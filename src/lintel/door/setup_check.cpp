// /CHECK: the set-up as start-up reads it, said on standard output, without a call.
#include "lintel/door.h"
#include "lintel/dropfile/registry.h"
#include "lintel/text.h"
#include "platform/serial_device.h"

namespace lintel {

namespace {
std::string OnOff(int16_t flag) { return flag != 0 ? "on" : "off"; }
}  // namespace

void Door::CheckSetUp() {
  ReadSetUp();
  auto say = [&](const std::string& label, const std::string& value) {
    log_.Result(PadRight(label + ":", 15) + value);
  };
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
  if (s_.LocalMode) {
    port = "none: a local call (connect rate LOCAL)";
  } else if (s_.FossilMode) {
    const std::string named = p_.env.Get("LINTEL_COMM_FD").value_or("");
    port += ", on the connection the BBS hands over: " +
            (named.empty() ? std::string("standard input and output")
                           : "descriptor " + named + " (LINTEL_COMM_FD)");
  } else if (s_.ComPort > 0) {
    port += ", on the serial device " + platform::SerialDevicePath(p_.env, s_.ComPort);
  } else {
    port += ": no line to open";
  }
  say("Port", port);
  const std::string sysop = Trim(s_.SysopName);
  say("BBS", Trim(s_.BbsName) + (sysop.empty() ? "" : ", sysop " + sysop));
  log_.Result("Checked only: no call was started, no line opened, nothing written or sent.");
  throw DoorExit{exit_code::kCallEnded};
}

}  // namespace lintel
