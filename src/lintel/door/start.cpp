// Door start-up: the command line, the configuration file, the drop-file reader, local or
// remote mode, the status line and the port (the terminal probe is terminal_detection.cpp).
#include <cstdint>
#include <optional>

#include "codec/local_screen.h"
#include "lintel/call/call_phase.h"
#include "lintel/call/door_settings.h"
#include "lintel/call/time_account.h"
#include "lintel/caller.h"
#include "lintel/display/door_cursor.h"
#include "lintel/display/door_output.h"
#include "lintel/door.h"
#include "lintel/door/caller_line.h"
#include "lintel/door/command_line.h"
#include "lintel/door/configuration.h"
#include "lintel/door/drop_file_store.h"
#include "lintel/dropfile/memory.h"
#include "lintel/dropfile/registry.h"
#include "lintel/serial/serial_port.h"
#include "lintel/sysinfo/machine_services.h"
#include "lintel/text.h"
#include "platform/platform.h"
#include "platform/serial_device.h"

namespace lintel {

// Takes the door from its command line to a caller's line ready for use, or ends it. ReadSetUp
// fills the shared call state and settles in line_ which connection is the caller's; StartDoor
// then acts on that, opening the monitor and, for a remote call, the port. Keeping the two steps
// apart lets CheckSetUp use the first without opening the caller's line. ConfigurationError and
// CallerLineFailed log the reason, show it and end the door, and the steps after them count on not
// being reached.
void Door::StartDoor() {
  auto& sc = p_.screen;
  if (DosVersion(p_.machine).major < 3) {
    sc.Beep();
    sc.ClearWindow();
    sc.WriteConsole("\r\nThis program requires the use of DOS 3.x and above!!");
    sc.Beep();
    FailurePause(3);
    EndDoor("N");
  }
  ReadSetUp();
  // ReadSetUp only records a bad line, which lets CheckSetUp report it; here it ends the start
  // before the monitor or the port is opened.
  if (!line_.problem.empty()) CallerLineFailed(line_.named_as, line_.problem);
  OpenMonitor();
  output_.UpdateStatusLine();
  // Rows 24 and 25 belong to the status line, so a console cursor found on row 25 is taken as row
  // 23.
  cursor_.CursorRow = static_cast<int16_t>(std::min(sc.CursorRow(), 23));
  cursor_.CursorColumn = static_cast<int16_t>(sc.CursorColumn());
  if (!s_.LocalMode) OpenPort();
  StartUpDone();
}

void Door::WarnUnknownSwitches() {
  for (const std::string& arg : command_line_.unknown)
    SetUpWarning("Unknown switch " + arg + " ignored");
}

void Door::ConfigurationError() {
  const bool from_switch = !command_line_.drop_path.empty();
  std::string reason = from_switch ? "named by /DROP=, which is none of these"
                                   : "line 1, \"" + s_.DropFilePath + "\", names none of these";
  SetUpFailure(
      std::string("Configuration error!  You must specify the path to one of the following: ") +
          DropFileNameList(),
      from_switch ? command_line_.drop_path : ResolvePath(command_line_.config_path).string(),
      reason);
  auto& sc = p_.screen;
  sc.Beep();
  sc.WriteConsole(
      "\r\nConfiguration error!  You must specify the path to one of the following:\r\n");
  sc.WriteConsole(DropFileNameList("\r\n"));
  FailurePause(3);
  EndFailedSetUp();
}

void Door::ReadSetUp() {
  auto& sc = p_.screen;
  s_.SysopTimeAdjust = 0;
  settings_.LineEnd = "\r\n";
  settings_.EscapeChar = "\x1b";
  time_.StartDoorClock();
  // Idle time is counted from the last key, so setting it to the present moment starts the call at
  // 0 seconds idle.
  time_.LastKeyTime() = time_.SecondsSinceMidnight();
  input_.ArrowKeyMode = false;
  phase_.DoorStarting();
  cursor_.CursorRow = 1;
  cursor_.CursorColumn = 1;

  const CommandLine& cl = command_line_;
  if (cl.irq_source == CommandLine::IrqSource::Environment) {
    settings_.IrqNumber = static_cast<int16_t>(LeadingDigits(p_.env.Get("IRQ").value_or("")));
  } else if (cl.irq_source == CommandLine::IrqSource::Digits) {
    settings_.IrqNumber = cl.irq_digits;
  }
  s_.FossilMode = cl.fossil;
  const std::string& config_path = cl.config_path;
  WarnUnknownSwitches();
  const std::optional<std::string> comm_fd = CommFdSetting();
  // The setting is read once and used twice, here and in FindCallerLine below, so both work from
  // the same value.
  drop_store_.SetCallerLineNamed(CommandLineNamesLine(cl, comm_fd));

  if (cl.local) {
    config_.SetLocalValues(time_);
  } else {
    if (config_path.empty()) {
      SetUpFailure("No Configuration file has been specified!");
      sc.SetAttribute(0x07);
      sc.ClearWindow();
      sc.Beep();
      output_.BigText("ERROR!", "#", {.row = 8, .column = 20},
                      static_cast<uint8_t>(MakeAttribute(31, 4)));
      sc.Locate(20, 20);
      sc.Print("No Configuration file has been specified!");
      FailurePause(3);
      EndFailedSetUp();
    }
    drop_.config = Trap(Module::Lintel, [&] { return config_.Read(config_path); });
    const DropFileFormat* format = FindFormatByPath(s_.DropFilePath);
    // The next line dereferences format, which relies on ConfigurationError not returning.
    if (!format) ConfigurationError();
    ReadDropFile(*format);
  }

  // Applied after the configuration so that the switch wins: 5 minutes is stored as 300 seconds,
  // and 0 keeps the value already set.
  if (cl.idle_minutes > 0) settings_.InactivityLimit = static_cast<int16_t>(cl.idle_minutes * 60);
  // A first name that is already there is kept. Otherwise "Ann Lee" yields "Ann", and a name
  // without a space leaves it empty.
  if (s_.FirstName.empty() && s_.UserName.find(' ') != std::string::npos)
    s_.FirstName = s_.UserName.substr(0, s_.UserName.find(' '));
  // A connection that the command line, LINTEL_COMM_FD or DOOR32.SYS names is the caller's,
  // whatever port the drop file gives (Linux BBSes write COM0 for every telnet caller).
  line_ = FindCallerLine(cl, comm_fd, s_, ResolvePath(s_.DropFilePath).string(), p_.inherited_fds);
  // FossilMode sends OpenPort down its handed-over branch, the one that uses line_.
  if (line_.Named()) s_.FossilMode = true;
  // A named line outweighs the rate: LOCAL with a connection named is still a remote call, and
  // only LOCAL without one makes StartDoor skip OpenPort.
  s_.LocalMode = !line_.Named() && s_.BaudRate == "LOCAL";
}

std::optional<std::string> Door::CommFdSetting() const {
  std::optional<std::string> named = p_.env.Get("LINTEL_COMM_FD");
  if (named && named->empty()) named.reset();
  return named;
}

void Door::OpenPort() {
  if (s_.FossilMode) {
    port_.SetHandle(line_.where == CallerLine::Where::Handle ? line_.fd : -1);
    port_.Open(s_.ComPort, fossil_status_, PortMode::HandedOver);
    if (fossil_status_ != kFossilPresent) {
      const std::string why = p_.transports.LastError();
      CallerLineFailed(line_.Describe(),
                       why.empty() ? std::string("no open connection to the caller there") : why);
    }
  } else {
    port_.Open(s_.ComPort, fossil_status_, PortMode::Uart);
    // Port 0 is not treated as a failure here; a positive port that did not open is thrown inside
    // Trap. For port 2 the message speaks of COM2 and LINTEL_COM2.
    if (s_.ComPort > 0 && !port_.IsOpen())
      Trap(Module::Lintel, [&] {  // the device is not there
        const std::string com = "COM" + std::to_string(s_.ComPort);
        throw RuntimeFailure{failure::kDeviceUnavailable, -1,
                             platform::SerialDevicePath(p_.env, s_.ComPort), 0,
                             "cannot be opened as " + com + " (set LINTEL_" + com +
                                 " to the caller's device, or give /FD for the BBS's connection)"};
      });
  }
  port_.EnableNotification(true);
}

void Door::CallerLineFailed(const std::string& named_as, const std::string& why) {
  // SetUpWarning rather than SetUpFailure: the reason is logged without trying to send the caller
  // a notice.
  SetUpWarning("Fossil driver not initialized!", named_as, why);
  phase_.SetEndCode(exit_code::kSetupFailed);  // the call never began, whatever is written back
  FossilMissing();
}

void Door::FossilMissing() {
  output_.ClearScreen(0);
  output_.DisplayText("Fossil driver not initialized!", {.fg = Colour::LightRed,
                                                         .blink = true,
                                                         .row = 10,
                                                         .column = 1,
                                                         .new_line = true,
                                                         .centre = true,
                                                         .colour_codes = true});
  FailurePause(5);
  EndDoor("Y");
}

}  // namespace lintel
