// The sysop's keys during a call: time and level, toggles, help, local display and put out;
// and what the chat and the shell keep of the interrupted input (the chat and the shell
// themselves are in chat.cpp and dos_shell.cpp).
#include "lintel/door/sysop_console.h"

#include "codec/key.h"
#include "lintel/text.h"

namespace lintel {

namespace {
using platform::Key;
using platform::KeyCodeOf;

int16_t Toggled(int16_t flag) { return flag == kTrue ? kFalse : kTrue; }
}  // namespace

void SysopConsole::HandleKey(int code) {
  const bool arrows = s_.ArrowKeyMode;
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
    output_.SetHelpShown(false);
    output_.ToggleHelpLine();
  };
  auto flip_sysop_flag = [&](const char* value) {
    if (IsPcboardKind(s_.DropFileKind)) s_.SysopFlag = s_.SysopFlag == value ? " " : value;
    if (s_.LocalDisplay == kTrue) output_.UpdateStatusLine();
  };
  switch (code) {
    case KeyCodeOf(Key::Up):
      if (!arrows) adjust_time(-5);
      break;
    case KeyCodeOf(Key::Down):
      if (!arrows) adjust_time(5);
      break;
    case KeyCodeOf(Key::Left):
      if (!arrows) adjust_level(-1);
      break;
    case KeyCodeOf(Key::Right):
      if (!arrows) adjust_level(1);
      break;
    case KeyCodeOf(Key::PgUp):
      if (s_.ArrowKeyMode) adjust_time(-5);
      break;
    case KeyCodeOf(Key::PgDn):
      if (s_.ArrowKeyMode) adjust_time(5);
      break;
    case KeyCodeOf(Key::Insert):
      if (s_.ArrowKeyMode) adjust_level(1);
      break;
    case KeyCodeOf(Key::Delete):
      if (s_.ArrowKeyMode) adjust_level(-1);
      break;
    case KeyCodeOf(Key::Home):
      output_.ToggleHelpLine();
      break;
    case KeyCodeOf(Key::F3):
      toggle(s_.PrinterOn);
      break;
    case KeyCodeOf(Key::F4):
      toggle(s_.PageBell);
      break;
    case KeyCodeOf(Key::F5):
      DosShell();
      break;
    case KeyCodeOf(Key::F7):
      toggle(s_.CallerAlarm);
      break;
    case KeyCodeOf(Key::F8):
      host_.EndDoor("Y");
      break;  // not reached: the exit ends the program
    case KeyCodeOf(Key::F9):
      SwitchLocalDisplay();
      break;
    case KeyCodeOf(Key::F10):
      if (!chat_active_) Chat();
      break;
    case KeyCodeOf(Key::AltX):
      flip_sysop_flag("X");
      break;
    case KeyCodeOf(Key::AltN):
      flip_sysop_flag("N");
      break;
    default:
      break;
  }
}

void SysopConsole::SwitchLocalDisplay() {
  auto& sc = p_.screen;
  if (s_.LocalDisplay == 0) {
    s_.LocalDisplay = kTrue;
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
  Interruption kept{{}, output_.cursor().CursorRow, output_.cursor().CursorColumn, s_.InputText};
  output_.SaveScreen(kept.cells);
  return kept;
}

void SysopConsole::Resume(const Interruption& kept) {
  host_.PressEnter();
  output_.RepaintScreen(kept.cells);
  output_.DisplayText(std::string(), {.row = kept.row, .column = kept.column});
  s_.InputText = kept.input;
}

}  // namespace lintel
