// The sysop's shell: the caller told the sysop has gone, the shell run on the sysop's terminal
// while the caller's line is watched, and the call put back as it was.
#include "lintel/door/shell_wait.h"
#include "lintel/door/sysop_console.h"

namespace lintel {

void SysopConsole::DosShell() {
  if (!p_.shell.Available()) {  // no sysop's terminal to run it on
    p_.screen.Beep();
    return;
  }
  const Interruption kept = Interrupt();

  output_.NewLines(1);
  output_.DisplayText("Sysop has exited to DOS ...",
                      {.fg = Colour::LightRed, .new_line = true, .colour_codes = true});
  output_.NewLines(1);

  auto& sc = p_.screen;
  sc.SetWindow(1, 25);
  sc.ClearWindow();
  p_.presenter.Present(sc);
  monitor_.Publish();
  port_.Flush();  // the caller reads that the sysop has gone before the shell starts
  if (p_.shell.Start() && WaitForShell(p_, port_, caller_keys_, s_.LocalMode) == ShellEnd::CallEnds)
    host_.HandleCarrierLoss();
  sc.ClearWindow();

  time_.LastKeyTime() = time_.SecondsSinceMidnight();
  output_.ClearScreen(0);
  output_.NewLines(2);
  output_.DisplayText(
      "I'm back. Thanks for waiting!",
      {.fg = Colour::LightCyan, .new_line = true, .centre = true, .colour_codes = true});
  Resume(kept);
}

}  // namespace lintel
