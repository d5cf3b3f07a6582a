// The error trap: a run-time failure shown on the local screen, logged to LINTEL.ERR (and
// standard error), and the end of the program without goodbye or write-back.
#include "lintel/door.h"
#include "lintel/text.h"

namespace lintel {

void Door::ErrorTrap(int16_t number, int16_t checkpoint) {
  ErrorTrap(RuntimeFailure{number, checkpoint}, checkpoint);
}

void Door::ErrorTrap(const RuntimeFailure& f, int16_t checkpoint) {
  ending_ = true;
  // Before start-up is over the failure is the set-up's; the caller hears that at once
  // instead of waiting through a silent screen.
  const int code = writing_back_ ? exit_code::kWriteBackFailed
                   : started_up_ ? exit_code::kRunTimeFailure
                                 : exit_code::kSetupFailed;
  if (code == exit_code::kSetupFailed) NoticeToCaller();
  const int16_t number = f.number;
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
  if (!f.path.empty()) lines.push_back("  " + f.path + ": " + FailureReason(f));
  LogForSysop(lines);
  p_.presenter.Present(sc);
  throw DoorExit{code};
}

}  // namespace lintel
