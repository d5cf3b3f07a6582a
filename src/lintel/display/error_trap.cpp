// The error trap: a run-time failure shown on the local screen, logged to LINTEL.ERR, and
// the end of the program without goodbye or write-back.
#include "lintel/door.h"
#include "lintel/text.h"

namespace lintel {

void Door::ErrorTrap(int16_t number, int16_t checkpoint) {
  ending_ = true;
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
  AppendToErrorLog({"Lintel: ERROR # " + PrintForm(number) + " in Line" + PrintForm(checkpoint) +
                    " ON " + DateText() + " AT " + TimeText()});
  p_.presenter.Present(sc);
  throw DoorExit{0};
}

}  // namespace lintel
