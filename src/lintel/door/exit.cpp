// The door exit: goodbye texts, drop-file write-back, the pending-failure line, port release.
#include <cmath>

#include "codec/local_screen.h"
#include "lintel/call/call_phase.h"
#include "lintel/call/door_settings.h"
#include "lintel/call/time_account.h"
#include "lintel/caller.h"
#include "lintel/display/door_output.h"
#include "lintel/door.h"
#include "lintel/door/command_line.h"
#include "lintel/dropfile/registry.h"
#include "lintel/serial/serial_port.h"
#include "lintel/text.h"
#include "platform/platform.h"

namespace lintel {

namespace {
// The centring pad of a goodbye line for callers without ANSI: computed from the line in
// capitals cut to 78 characters, rounded half to even.
int GoodbyePad(const std::string& line) {
  // The cap at 78 keeps the pad at 1 or more, however long the name is. A 29-character line gives
  // 25.5 and so 26 blanks, one of 31 gives 24.5 and so 24.
  const double length = static_cast<double>(std::min<size_t>(line.size(), 78));
  return static_cast<int>(RoundHalfEven((80.0 - length) / 2.0));
}
}  // namespace

// Ends by throwing DoorExit, so it does not return to its caller. When BeginEnding refuses, it
// leaves at once with code 0: no goodbye, no write-back, no port release.
void Door::EndDoor(std::string choice) {
  if (!phase_.BeginEnding()) throw DoorExit{0};
  if (command_line_.local) {
    p_.screen.WriteConsole("\r\nReturning you to DOS");
    farewell_ = "\r\nReturning you to DOS\r\n";
  } else {
    // Either case of Y gives the goodbye. Another choice skips the texts alone; the drop file is
    // still written below.
    if (Upper(choice) == "Y") {
      output_.NewLines(1);
      const std::string thanks = "Thank you for using ^" + settings_.DoorName + "^";
      // Measured without the two carets that the displayed text carries, so they do not shift the
      // line to the left.
      const int p = GoodbyePad("Thank YOU FOR USING " + settings_.DoorName);
      if (s_.AnsiEnabled) {
        output_.DisplayText(
            thanks, {.fg = Colour::Yellow, .new_line = true, .centre = true, .colour_codes = true});
      } else {
        output_.DisplayText(std::string(static_cast<size_t>(std::max(p, 0)), ' ') + thanks,
                            {.fg = Colour::Yellow, .new_line = true, .colour_codes = true});
      }
      output_.NewLines(1);
      const std::string bbs = Trim(s_.BbsName);
      const int q = GoodbyePad("PLEASE WAIT WHILE " + bbs + " RELOADS.");
      const std::string wait = "Please wait while |" + bbs + "| reloads.";
      if (s_.AnsiEnabled) {
        output_.DisplayText(wait, {.fg = Colour::LightCyan, .centre = true, .colour_codes = true});
      } else {
        output_.DisplayText(std::string(static_cast<size_t>(std::max(q, 0)), ' ') + wait,
                            {.fg = Colour::LightCyan, .colour_codes = true});
      }
      // The wait line was sent without a line break; this blank ends it.
      output_.DisplayText(" ", {.new_line = true, .colour_codes = true});
    }
    WriteDropFile();
  }
  if (const auto& pending = phase_.PendingFailure()) {
    AppendToErrorLog({"Lintel: ERROR # " + PrintForm(pending->first) + " AT LINE " +
                      PrintForm(pending->second) + " ON " + time_.DateText() + " AT " +
                      time_.TimeText()});
  }
  EndProgram();
}

// Finds the codec by the kind recorded when the drop file was read. Without one it sets the end
// code and shows the error, then returns, so EndDoor still logs a pending failure and releases the
// port.
void Door::WriteDropFile() {
  const DropFileFormat* format = FindFormatByKind(s_.DropFileKind);
  if (format) {
    // Marks the phase for the length of the write-back alone. A failure that reaches TrapFailure
    // as Putsys ends the door with kWriteBackFailed.
    phase_.SetWritingBack(true);
    Trap(Module::Putsys, [&] { WriteBack(*format); });
    phase_.SetWritingBack(false);
    return;
  }
  phase_.SetEndCode(exit_code::kWriteBackFailed);
  auto& sc = p_.screen;
  sc.Beep();
  sc.SetAttribute(0x07);
  sc.ClearWindow();
  output_.BigText("ERROR!", "#", {.row = 8, .column = 20}, 207);
  sc.Locate(20, 20);
  sc.Print("Error writing System File!!");
  FailurePause(4);
}

// The last step of a normal exit: the screen is presented before the throw, which carries the end
// code that WriteDropFile may have changed.
void Door::EndProgram() {
  if (!s_.LocalMode) port_.Close();
  port_.EnableNotification(false);
  p_.presenter.Present(p_.screen);
  throw DoorExit{phase_.EndCode()};
}

}  // namespace lintel
