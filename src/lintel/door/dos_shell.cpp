// The sysop's shell: the caller told the sysop has gone, the shell run on the sysop's terminal
// while the caller's line is watched, and the call put back as it was.
#include "lintel/door.h"
#include "lintel/door/shell_wait.h"
#include "lintel/door/sysop_console.h"

namespace lintel {

void SysopConsole::DosShell() {
  platform::Platform& p = door_.platform();
  CallState& s = door_.state();
  if (!p.shell.Available()) {  // no sysop's terminal to run it on
    p.screen.Beep();
    return;
  }
  const Interruption kept = Interrupt();

  door_.NewLines(1);
  door_.DisplayText("Sysop has exited to DOS ...",
                    {.fg = Colour::LightRed, .new_line = true, .colour_codes = true});
  door_.NewLines(1);

  auto& sc = p.screen;
  sc.SetWindow(1, 25);
  sc.ClearWindow();
  p.presenter.Present(sc);
  monitor_.Publish();
  door_.port().Flush();  // the caller reads that the sysop has gone before the shell starts
  if (p.shell.Start() &&
      WaitForShell(p, door_.port(), caller_keys_, s.LocalMode) == ShellEnd::CallEnds)
    door_.HandleCarrierLoss();
  sc.ClearWindow();

  s.LastKeyTime = door_.time().SecondsSinceMidnight();
  door_.ClearScreen(0);
  door_.NewLines(2);
  door_.DisplayText(
      "I'm back. Thanks for waiting!",
      {.fg = Colour::LightCyan, .new_line = true, .centre = true, .colour_codes = true});
  Resume(kept);
}

}  // namespace lintel
