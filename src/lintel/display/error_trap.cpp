// The error trap: a run-time failure shown on the local screen, logged to LINTEL.ERR, and
// the end of the program without goodbye or write-back.
#include <cstring>

#include "lintel/door.h"
#include "lintel/text.h"

namespace lintel {

void Door::ErrorTrap(int16_t number, int16_t checkpoint) {
  ErrorTrap(RuntimeFailure{number, checkpoint});
}

void Door::ErrorTrap(const RuntimeFailure& failure, int code) {
  ending_ = true;
  const int16_t number = failure.number;
  const int16_t checkpoint = failure.checkpoint < 0 ? 0 : failure.checkpoint;
  const std::string message(FailureMessage(number));
  auto& sc = p_.screen;
  sc.SetWindow(1, 25);
  sc.SetAttribute(0x07);
  sc.ClearWindow();
  sc.Beep();
  BigText("ERROR!", "#", 8, 20, 207);
  sc.Locate(20, 20);
  sc.Colour(28, 0);
  sc.Print(message);
  sc.Colour(15, 0);
  sc.Print("  Aborting.......");
  sc.Locate(21, 1);
  Delay(2, true);
  std::vector<std::string> lines = {"Lintel: ERROR # " + PrintForm(number) + " in Line" +
                                    PrintForm(checkpoint) + " ON " + DateText() + " AT " +
                                    TimeText()};
  // The file and the system's reason, so the sysop can see what went wrong.
  if (!failure.path.empty())
    lines.push_back(
        "  " + failure.path + ": " +
        (failure.os_error != 0 ? std::string(std::strerror(failure.os_error)) : message));
  AppendToErrorLog(lines);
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
  ErrorTrap(located,
            module == Module::Putsys ? exit_code::kWriteBackFailed : exit_code::kCallEnded);
}

}  // namespace lintel
