// The sysop's chat: the caller's screen saved, sysop and caller typing to each other until the
// sysop presses Esc, the chat's minutes given back, and the interrupted input put back.
#include "lintel/door.h"
#include "lintel/door/sysop_console.h"
#include "lintel/text.h"

namespace lintel {

void SysopConsole::Chat() {
  CallState& s = door_.state();
  TimeAccount& time = door_.time();
  const int16_t shown = s.LocalDisplay;
  s.LocalDisplay = kTrue;
  const Interruption kept = Interrupt();

  const std::string activity = door_.Activity();
  door_.SetActivity("chat");
  door_.ClearScreen(0);
  door_.DisplayText("Sysop CHAT active at " + time.HourMinute(),
                    {.new_line = true, .colour_codes = true});
  const int start = time.MinuteOfDay();
  s.ChatActive = true;
  s.CursorRow = 3;
  s.CursorColumn = 1;
  for (;;) {
    out_.PlaceCursor();
    if (s.InputText == s.EscapeChar) break;
    door_.GetInput(
        {.echo_fg = Colour::LightGreen, .auto_return = true, .prompt_fg = Colour::LightCyan});
  }
  s.InputText.clear();
  door_.NewLines(2);
  door_.DisplayText("Sysop CHAT ended at " + time.HourMinute(),
                    {.new_line = true, .colour_codes = true});
  // A chat across midnight still counts its minutes.
  const int minutes = MinutesBetween(start, time.MinuteOfDay());
  s.SysopTimeAdjust = ClampToInt16(s.SysopTimeAdjust - minutes);
  door_.UpdateStatusLine();

  s.ChatActive = false;
  door_.SetActivity(activity);
  s.LocalDisplay = shown;
  if (s.LocalDisplay == 0) {
    auto& sc = door_.screen();
    sc.Colour(7, 0);
    sc.SetWindow(1, 25);
    sc.ClearWindow();
  }
  Resume(kept);
}

}  // namespace lintel
