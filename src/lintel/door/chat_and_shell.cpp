// The sysop's chat and shell: each interrupts the call, saves the caller's screen and puts
// it back, with the interrupted input, when it ends.
#include "lintel/door.h"
#include "lintel/sysinfo/machine_services.h"
#include "lintel/text.h"

namespace lintel {

// What a chat or a shell keeps of the interrupted input and puts back afterwards.
struct Door::Interruption {
  SavedScreen cells{};
  int16_t row, column;
  std::string input;
};

Door::Interruption Door::Interrupt() {
  Interruption kept{{}, s_.CursorRow, s_.CursorColumn, s_.InputText};
  SaveScreen(kept.cells);
  return kept;
}

void Door::Resume(const Interruption& kept) {
  PressEnter();
  RepaintScreen(kept.cells);
  s_.CursorRow = kept.row;
  s_.CursorColumn = kept.column;
  DisplayText(std::string(), {.row = s_.CursorRow, .column = s_.CursorColumn});
  s_.InputText = kept.input;
}

void Door::DosShell() {
  if (!p_.shell.Available()) {  // no sysop's terminal to run it on
    p_.screen.Beep();
    return;
  }
  const Interruption kept = Interrupt();

  NewLines(1);
  DisplayText("Sysop has exited to DOS ...",
              {.fg = Colour::LightRed, .new_line = true, .colour_codes = true});
  NewLines(1);

  auto& sc = p_.screen;
  sc.SetWindow(1, 25);
  sc.ClearWindow();
  p_.presenter.Present(sc);
  monitor_.Publish();
  port_.Flush();  // the caller reads that the sysop has gone before the shell starts
  if (p_.shell.Start()) WaitForShell();
  monitor_.TakeFds();  // waiting for a monitor's shell services its connections
  sc.ClearWindow();

  s_.LastKeyTime = time_.SecondsSinceMidnight();
  ClearScreen(0);
  NewLines(2);
  DisplayText("I'm back. Thanks for waiting!",
              {.fg = Colour::LightCyan, .new_line = true, .centre = true, .colour_codes = true});
  Resume(kept);
}

void Door::WaitForShell() {
  // The caller's bytes are the caller's: while the sysop is in the shell they are read and
  // dropped, and a hang-up or a signal ends the shell and the call.
  for (;;) {
    const bool signalled = p_.pending_signal && p_.pending_signal() != 0;
    const bool lost = !s_.LocalMode && port_.CarrierLost();
    if (signalled || lost) {
      p_.shell.HangUp();
      HandleCarrierLoss();
    }
    if (!s_.LocalMode) port_.Purge();
    caller_keys_.Clear();
    if (!p_.shell.Running()) return;
    port_.Flush();
    const int fds[2] = {!s_.LocalMode ? port_.Fd() : -1, p_.shell.Fd()};
    p_.clock.WaitReadable(fds, 1000);
  }
}

void Door::Chat() {
  const int16_t shown = s_.LocalDisplay;
  s_.LocalDisplay = kTrue;
  const Interruption kept = Interrupt();

  const std::string activity = Activity();
  SetActivity("chat");
  ClearScreen(0);
  DisplayText("Sysop CHAT active at " + time_.HourMinute(),
              {.new_line = true, .colour_codes = true});
  const int start = time_.MinuteOfDay();
  s_.ChatActive = true;
  s_.CursorRow = 3;
  s_.CursorColumn = 1;
  for (;;) {
    PlaceCursor();
    if (s_.InputText == s_.EscapeChar) break;
    GetInput({.echo_fg = Colour::LightGreen, .auto_return = true, .prompt_fg = Colour::LightCyan});
  }
  s_.InputText.clear();
  NewLines(2);
  DisplayText("Sysop CHAT ended at " + time_.HourMinute(),
              {.new_line = true, .colour_codes = true});
  // A chat across midnight still counts its minutes.
  const int minutes = MinutesBetween(start, time_.MinuteOfDay());
  s_.SysopTimeAdjust = ClampToInt16(s_.SysopTimeAdjust - minutes);
  UpdateStatusLine();

  s_.ChatActive = false;
  SetActivity(activity);
  s_.LocalDisplay = shown;
  if (s_.LocalDisplay == 0) {
    p_.screen.Colour(7, 0);
    p_.screen.SetWindow(1, 25);
    p_.screen.ClearWindow();
  }
  Resume(kept);
}

void Door::RepaintScreen(const SavedScreen& cells) {
  ClearScreen(0);
  auto split = [](uint16_t cell, int16_t& fg, int16_t& bg, int16_t& blink) {
    const auto [foreground, background] = SplitAttribute(cell >> 8);
    fg = static_cast<int16_t>(foreground);
    bg = static_cast<int16_t>(background);
    blink = fg > 15 ? 1 : 0;
    if (blink) fg = static_cast<int16_t>(fg - 16);
  };
  int16_t prev_fg, prev_bg, prev_blink;
  split(cells[0], prev_fg, prev_bg, prev_blink);
  prev_blink = 0;
  std::string run;
  for (int r = 0; r < 23; ++r) {
    for (int c = 0; c < 80; ++c) {
      const uint16_t cell = cells[static_cast<size_t>(r * 80 + c)];
      int16_t fg, bg, blink;
      split(cell, fg, bg, blink);
      const char ch = static_cast<char>(cell & 0xFF);
      if (fg == prev_fg && bg == prev_bg && blink == prev_blink) {
        run += ch;
      } else {
        DisplayText(run, {.fg = static_cast<Colour>(prev_fg),
                          .bg = static_cast<Colour>(prev_bg),
                          .blink = prev_blink != 0});
        DisplayText(
            std::string(1, ch),
            {.fg = static_cast<Colour>(fg), .bg = static_cast<Colour>(bg), .blink = blink != 0});
        run.clear();
      }
      prev_fg = fg;
      prev_bg = bg;
      prev_blink = blink;
    }
    DisplayText(run, {.fg = static_cast<Colour>(prev_fg),
                      .bg = static_cast<Colour>(prev_bg),
                      .blink = prev_blink != 0,
                      .new_line = r < 22});
    run.clear();
  }
}

}  // namespace lintel
