// The sysop's keys during a call: time and level, toggles, help, local display and put out;
// and what the chat and the shell keep of the interrupted input (the chat and the shell
// themselves are in chat.cpp and dos_shell.cpp).
#include "lintel/door/sysop_console.h"

#include "codec/key.h"
#include "lintel/text.h"

namespace lintel {

namespace {
using platform::Key;

// Carries out the sysop's keys during a call by changing the call state shared with the door and
// redrawing the status or help line. HandleKey deals with two Alt keys, drops other keys that
// carry modifiers, then chooses by name, with arrow-key mode deciding which set of keys adjusts
// time and level. Interrupt and Resume belong in pairs around a pause in the call: the copy the
// first returns is what the second puts back.
int16_t Toggled(int16_t flag) { return flag == kTrue ? kFalse : kTrue; }
}  // namespace

void SysopConsole::HandleKey(platform::Key key) {
  const bool arrows = input_.ArrowKeyMode;
  auto adjust_time = [&](int minutes) {
    s_.SysopTimeAdjust = ClampToInt16(s_.SysopTimeAdjust + minutes);
    output_.UpdateStatusLine();
  };
  auto adjust_level = [&](int levels) {
    s_.SecurityLevel += levels;
    output_.UpdateStatusLine();
  };
  auto toggle = [&](int16_t& flag) {
    flag = Toggled(flag);
    // Clearing the flag first makes ToggleHelpLine start from hidden, whether or not the help was
    // up.
    output_.SetHelpShown(false);
    output_.ToggleHelpLine();
  };
  auto flip_sysop_flag = [&](const char* value) {
    // Pressing the same key again sets the flag back to a space, while the other key replaces it:
    // X then X gives a space, X then N gives N.
    if (IsPcboardKind(s_.DropFileKind)) s_.SysopFlag = s_.SysopFlag == value ? " " : value;
    if (s_.LocalDisplay == kTrue) output_.UpdateStatusLine();
  };
  // These two come before the test on modifiers, which would drop them.
  if (key == Key::AltX) return flip_sysop_flag("X");
  if (key == Key::AltN) return flip_sysop_flag("N");
  if (key.modifiers() != 0) return;
  switch (key.name()) {
    case Key::Name::Up:
      if (!arrows) adjust_time(-5);
      break;
    case Key::Name::Down:
      if (!arrows) adjust_time(5);
      break;
    case Key::Name::Left:
      if (!arrows) adjust_level(-1);
      break;
    case Key::Name::Right:
      if (!arrows) adjust_level(1);
      break;
    case Key::Name::PgUp:
      if (arrows) adjust_time(-5);
      break;
    case Key::Name::PgDn:
      if (arrows) adjust_time(5);
      break;
    case Key::Name::Insert:
      if (arrows) adjust_level(1);
      break;
    case Key::Name::Delete:
      if (arrows) adjust_level(-1);
      break;
    case Key::Name::Home:
      output_.ToggleHelpLine();
      break;
    case Key::Name::F3:
      toggle(s_.PrinterOn);
      break;
    case Key::Name::F4:
      toggle(s_.PageBell);
      break;
    case Key::Name::F5:
      DosShell();
      break;
    case Key::Name::F7:
      toggle(s_.CallerAlarm);
      break;
    case Key::Name::F8:
      host_.EndDoor("Y");
      break;  // not reached: the exit ends the program
    case Key::Name::F9:
      SwitchLocalDisplay();
      break;
    case Key::Name::F10:
      if (!chat_active_) Chat();
      break;
    default:
      break;
  }
}

void SysopConsole::SwitchLocalDisplay() {
  auto& sc = p_.screen;
  if (s_.LocalDisplay == 0) {
    s_.LocalDisplay = kTrue;
    // The window is widened to reach rows 24 and 25, then narrowed to 23 rows so that later text
    // stays off the status line.
    sc.SetWindow(1, 25);
    sc.Colour(0, 7);
    for (int row : {24, 25}) {
      sc.Locate(row, 1);
      sc.Print(std::string(80, ' '));
    }
    sc.Colour(7, 0);
    sc.SetWindow(1, 23);
    sc.Locate(1, 1);
    sc.ShowCursor(true);
    output_.UpdateStatusLine();
  } else {
    s_.LocalDisplay = 0;
    sc.SetWindow(1, 25);
    sc.Colour(7, 0);
    sc.Locate(1, 1);
    sc.ShowCursor(false);
    sc.ClearWindow();
  }
}

SysopConsole::Interruption SysopConsole::Interrupt() {
  Interruption kept{
      {}, output_.cursor().CursorRow, output_.cursor().CursorColumn, input_.InputText};
  output_.SaveScreen(kept.cells);
  return kept;
}

void SysopConsole::Resume(const Interruption& kept) {
  // The order matters: PressEnter writes to the screen and takes an input, so the picture, the
  // cursor and InputText go back only after it.
  host_.PressEnter();
  output_.RepaintScreen(kept.cells);
  output_.DisplayText(std::string(), {.row = kept.row, .column = kept.column});
  input_.InputText = kept.input;
}

}  // namespace lintel
