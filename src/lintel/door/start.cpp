// Door start-up: the command line, the configuration file, the drop-file reader, local or
// remote mode, the status line, the port and the terminal probe.
#include "lintel/door.h"
#include "lintel/dropfile/registry.h"
#include "lintel/dropfile/text_file.h"
#include "lintel/sysinfo/machine_services.h"
#include "lintel/text.h"

namespace lintel {

namespace {
std::string ReplaceFirst(std::string s, const std::string& from, const std::string& to) {
  size_t at = s.find(from);
  if (at != std::string::npos) s.replace(at, from.size(), to);
  return s;
}
}  // namespace

void Door::SetLocalValues() {
  s_.UserName = "SysOp";
  s_.FirstName = "SysOp";
  s_.TimeLeftAtEntry = 999;
  s_.TimesOn = 1;
  s_.BbsName = "Local";
  s_.ComPort = 1;
  s_.LocalMode = 1;
  s_.NodeNumber = 1;
  s_.LocalDisplay = kTrue;
  s_.LogonTime = HourMinute();
  s_.LogonMinute = MinuteOfDay();
  const std::string date = DateText();  // mm-dd-yyyy
  s_.LastCallDate = date.substr(0, 2) + date.substr(3, 2) + date.substr(8, 2);
  s_.BaudRate = "LOCAL";
  s_.DteRate = "LOCAL";
  s_.AnsiEnabled = kTrue;
  s_.ColourEnabled = kTrue;
}

void Door::ReadConfiguration(const std::string& path) {
  std::vector<std::string> lines;
  Trap(Module::Lintel, [&] {
    lines = ReadTextLines(p_.files, ResolvePath(path));
    if (lines.size() < 4) throw RuntimeFailure{failure::kInputPastEnd};
  });
  drop_.config = lines;
  std::string drop = Upper(Trim(lines[0]));
  const char* placeholders[4][2] = {{"%PCBDRIVE%", "PCBDRIVE"}, {"%PCBDIR%", "PCBDIR"},
                                    {"%PCBNODE%", "PCBNODE"}, {"%WCNODEID%", "WCNODEID"}};
  for (auto& ph : placeholders) drop = ReplaceFirst(drop, ph[0], p_.env.Get(ph[1]).value_or(""));
  s_.DropFilePath = drop;
  s_.BbsName = Trim(lines[1]);
  s_.SysopFirstName = Trim(lines[2]);
  s_.SysopLastName = Trim(lines[3]);
  s_.SysopName = s_.SysopFirstName + " " + s_.SysopLastName;
}

void Door::StartDoor() {
  auto& sc = p_.screen;
  if (DosVersion(p_.machine).major < 3) {
    sc.Beep();
    sc.ClearWindow();
    sc.WriteConsole("\r\nThis program requires the use of DOS 3.x and above!!");
    sc.Beep();
    Delay(3);
    EndDoor("N");
  }
  s_.SysopTimeAdjust = 0;
  s_.LineEnd = "\r\n";
  s_.EscapeChar = "\x1b";
  s_.DoorStartMinute = MinuteOfDay();
  s_.LastKeyTime = SecondsSinceMidnight();
  s_.ArrowKeyMode = 0;
  s_.DoorStarted = 1;
  s_.CarrierLost = 0;
  s_.CursorRow = 1;
  s_.CursorColumn = 1;

  const CommandLine& cl = command_line_;
  if (cl.irq_source == CommandLine::IrqSource::Environment) {
    s_.IrqNumber = static_cast<int16_t>(LeadingDigits(p_.env.Get("IRQ").value_or("")));
  } else if (cl.irq_source == CommandLine::IrqSource::Digits) {
    s_.IrqNumber = cl.irq_digits;
  }
  s_.FossilMode = cl.fossil ? 1 : 0;
  const std::string& config_path = cl.config_path;

  if (cl.local) {
    SetLocalValues();
  } else {
    if (config_path.empty()) {
      sc.SetAttribute(0x07);
      sc.ClearWindow();
      sc.Beep();
      BigText("ERROR!", "#", 8, 20, static_cast<uint8_t>(MakeAttribute(31, 4)));
      sc.Locate(20, 20);
      sc.Print("No Configuration file has been specified!");
      Delay(3);
      EndProgram();
    }
    ReadConfiguration(config_path);
    const DropFileFormat* format = FindFormatByPath(s_.DropFilePath);
    if (!format || format->kind == DropFileKind::Unused) {
      sc.Beep();
      sc.WriteConsole("\r\nConfiguration error!  You must specify the path to one of the following:\r\n");
      sc.WriteConsole("USERS.SYS, PCBOARD.SYS, DOOR.SYS, CALLINFO.BBS, USERINFO.DAT,\r\n");
      sc.WriteConsole("DORINFOx.DEF, SFDOORS.DAT, GTUSER.BBS or TRIBBS.SYS");
      Delay(3);
      EndProgram();
    }
    ReadDropFile(*format);
  }

  if (s_.FirstName.empty() && s_.UserName.find(' ') != std::string::npos)
    s_.FirstName = s_.UserName.substr(0, s_.UserName.find(' '));
  s_.LocalMode = s_.BaudRate == "LOCAL" ? 1 : 0;

  UpdateStatusLine();
  s_.CursorRow = static_cast<int16_t>(std::min(sc.CursorRow(), 23));
  s_.CursorColumn = static_cast<int16_t>(sc.CursorColumn());
  if (s_.LocalMode != 1) OpenPort();
}

void Door::OpenPort() {
  if (s_.FossilMode == 1) {
    port_.Open(s_.ComPort, s_.FossilStatus, s_.IrqNumber, 1);
    if (s_.FossilStatus != kFossilPresent) {
      ClearScreen(0);
      DisplayText("Fossil driver not initialized!", 12, 0, 1, 0, 10, 1, 1, 1, 0, 1);
      Delay(5);
      EndDoor("Y");
    }
  } else {
    port_.Open(s_.ComPort, s_.FossilStatus, s_.IrqNumber, 0);
    if (s_.ComPort > 0 && !port_.IsOpen())
      Trap(Module::Lintel, [] { throw RuntimeFailure{68}; });  // the device is not there
  }
  port_.EnableNotification(true);
}

void Door::DetectTerminal() {
  if (s_.LocalMode == 1) {
    s_.AnsiEnabled = kTrue;
    return;
  }
  for (int attempt = 0; attempt < 2; ++attempt) {
    port_.Purge();
    port_.Send(s_.EscapeChar + "[6n");
    TakeCarrierNotification();
    Delay(2);
    while (port_.BytesWaiting()) {
      if (port_.ReadByte() == '[') {
        s_.AnsiEnabled = kTrue;
        port_.Purge();
        return;
      }
    }
    TakeCarrierNotification();
  }
}

}  // namespace lintel
