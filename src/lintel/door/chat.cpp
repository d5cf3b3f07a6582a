// The sysop's chat: the caller's screen saved, sysop and caller typing to each other until the
// sysop presses Esc, the chat's minutes given back, and the interrupted input put back.
#include "lintel/display/caller_output.h"
#include "lintel/door/sysop_console.h"
#include "lintel/text.h"

namespace lintel {

void SysopConsole::Chat() {
  const int16_t shown = s_.LocalDisplay;
  s_.LocalDisplay = kTrue;
  const Interruption kept = Interrupt();

  const std::string activity = monitor_.Activity();
  monitor_.SetActivity("chat");
  output_.ClearScreen(0);
  output_.DisplayText("Sysop CHAT active at " + time_.HourMinute(),
                      {.new_line = true, .colour_codes = true});
  const int start = time_.MinuteOfDay();
  chat_active_ = true;
  output_.cursor() = {.CursorRow = 3, .CursorColumn = 1};
  for (;;) {
    output_.line().PlaceCursor();
    if (input_.InputText == settings_.EscapeChar) break;
    host_.GetInput(
        {.echo_fg = Colour::LightGreen, .auto_return = true, .prompt_fg = Colour::LightCyan});
  }
  input_.InputText.clear();
  output_.NewLines(2);
  output_.DisplayText("Sysop CHAT ended at " + time_.HourMinute(),
                      {.new_line = true, .colour_codes = true});
  // A chat across midnight still counts its minutes.
  const int minutes = MinutesBetween(start, time_.MinuteOfDay());
  s_.SysopTimeAdjust = ClampToInt16(s_.SysopTimeAdjust - minutes);
  output_.UpdateStatusLine();

  chat_active_ = false;
  monitor_.SetActivity(activity);
  s_.LocalDisplay = shown;
  if (s_.LocalDisplay == 0) {
    auto& sc = p_.screen;
    sc.Colour(7, 0);
    sc.SetWindow(1, 25);
    sc.ClearWindow();
  }
  Resume(kept);
}

}  // namespace lintel
