// The sysop's line input from the local keyboard alone (the record editor's fields).
#include "codec/local_screen.h"
#include "lintel/door.h"
#include "lintel/door/monitor_link.h"
#include "platform/platform.h"

namespace lintel {

std::string Door::LocalLineInput(const std::string& prompt, size_t width) {
  auto& sc = p_.screen;
  sc.WriteConsole(prompt);
  std::string line;
  // The sysop may be at the door's keyboard or at a monitor that holds its keys.
  if (!p_.keyboard.Present() && monitor_.Attached() == 0) return line;
  for (;;) {
    WaitForKeys(40, false);
    if (p_.pending_signal && p_.pending_signal() != 0) HandleCarrierLoss();
    // The wait wakes at once and for good once the BBS has gone: the call ends, as in GetInput.
    if (parent_gone_) HandleCarrierLoss();
    const Key key = ReadLocalKey();
    if (key == Key::Enter) {
      sc.WriteConsole("\r\n");
      return line;
    }
    if (key == Key::Backspace) {
      if (!line.empty()) {
        line.pop_back();
        LocalBackspace();
      }
    } else if (key.IsPlainChar() && static_cast<unsigned char>(key.ch()) >= 32 &&
               static_cast<unsigned char>(key.ch()) < 127) {
      if (line.size() >= width) {
        sc.Beep();
        continue;
      }
      line += key.ch();
      sc.WriteConsole(std::string(1, key.ch()));
    }
  }
}

}  // namespace lintel
