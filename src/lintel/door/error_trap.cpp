// The error trap: a run-time failure shown on the local screen, logged to LINTEL.ERR (and
// standard error), and the end of the program without goodbye or write-back.
#include "codec/local_screen.h"
#include "lintel/call/call_phase.h"
#include "lintel/call/time_account.h"
#include "lintel/display/door_output.h"
#include "lintel/door.h"
#include "lintel/door/sysop_log.h"
#include "lintel/text.h"
#include "platform/platform.h"

namespace lintel {

void Door::ErrorTrap(int16_t number, int16_t checkpoint) {
  ErrorTrap(RuntimeFailure{number, checkpoint});
}

void Door::ErrorTrap(const RuntimeFailure& f, int code) {
  // Before start-up is over the failure is the set-up's; the caller hears that at once
  // instead of waiting through a silent screen.
  if (code < 0) code = phase_.FailureCode();
  phase_.BeginEnding();
  if (code == exit_code::kSetupFailed) NoticeToCaller();
  const int16_t number = f.number;
  const int16_t checkpoint = f.checkpoint < 0 ? 0 : f.checkpoint;
  const std::string message(FailureMessage(number));
  auto& sc = p_.screen;
  sc.SetWindow(1, 25);
  sc.SetAttribute(0x07);
  sc.ClearWindow();
  sc.Beep();
  output_.BigText("ERROR!", "#", {.row = 8, .column = 20}, 207);
  sc.Locate(20, 20);
  sc.Colour(28, 0);
  sc.Print(message);
  sc.Colour(15, 0);
  sc.Print("  Aborting.......");
  sc.Locate(21, 1);
  FailurePause(2, true);
  std::vector<std::string> lines = {"Lintel: ERROR # " + PrintForm(number) + " in Line" +
                                    PrintForm(checkpoint) + " ON " + time_.DateText() + " AT " +
                                    time_.TimeText()};
  // The file and the system's reason, so the sysop can see what went wrong; a failure that
  // names no file but carries its own reason (an exception the door let out) says that.
  if (!f.path.empty()) {
    lines.push_back("  " + f.path + ": " + FailureReason(f));
  } else if (!f.reason.empty()) {
    lines.push_back("  " + f.reason);
  }
  log_.ForSysop(lines);
  p_.presenter.Present(sc);
  throw DoorExit{code};
}

void Door::TrapFailure(Module module, const RuntimeFailure& f) {
  if (module == Module::Lintel) {
    screen().SetAttribute(0x07);
    screen().SetWindow(1, 25);
    screen().ClearWindow();
  }
  RuntimeFailure located = f;
  if (located.checkpoint < 0) located.checkpoint = DefaultCheckpoint(module);
  // A write-back that failed shows in the exit code: the BBS did not get the caller's data.
  ErrorTrap(located, module == Module::Putsys ? exit_code::kWriteBackFailed : -1);
}

}  // namespace lintel
