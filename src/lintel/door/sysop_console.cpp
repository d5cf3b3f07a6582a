// The sysop's keys during a call: time and level, toggles, help, local display and put out;
// and what the chat and the shell keep of the interrupted input (the chat and the shell
// themselves are in chat.cpp and dos_shell.cpp).
#include "lintel/door/sysop_console.h"

#include "lintel/door.h"
#include "lintel/text.h"

namespace lintel {

namespace {
int16_t Toggled(int16_t flag) { return flag == kTrue ? kFalse : kTrue; }
}  // namespace

void SysopConsole::HandleKey(int code) {
  CallState& s = door_.state();
  const bool arrows = s.ArrowKeyMode;
  auto adjust_time = [&](int minutes) {
    s.SysopTimeAdjust = ClampToInt16(s.SysopTimeAdjust + minutes);
    door_.UpdateStatusLine();
  };
  auto adjust_level = [&](int levels) {
    s.SecurityLevel += levels;
    door_.UpdateStatusLine();
  };
  auto toggle = [&](int16_t& flag) {
    flag = Toggled(flag);
    s.HelpShown = false;
    door_.ToggleHelpLine();
  };
  auto flip_sysop_flag = [&](const char* value) {
    if (IsPcboardKind(s.DropFileKind)) s.SysopFlag = s.SysopFlag == value ? " " : value;
    if (s.LocalDisplay == kTrue) door_.UpdateStatusLine();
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
      if (s.ArrowKeyMode) adjust_time(-5);
      break;
    case KeyCodeOf(Key::PgDn):
      if (s.ArrowKeyMode) adjust_time(5);
      break;
    case KeyCodeOf(Key::Insert):
      if (s.ArrowKeyMode) adjust_level(1);
      break;
    case KeyCodeOf(Key::Delete):
      if (s.ArrowKeyMode) adjust_level(-1);
      break;
    case KeyCodeOf(Key::Home):
      door_.ToggleHelpLine();
      break;
    case KeyCodeOf(Key::F3):
      toggle(s.PrinterOn);
      break;
    case KeyCodeOf(Key::F4):
      toggle(s.PageBell);
      break;
    case KeyCodeOf(Key::F5):
      DosShell();
      break;
    case KeyCodeOf(Key::F7):
      toggle(s.CallerAlarm);
      break;
    case KeyCodeOf(Key::F8):
      door_.EndDoor("Y");
    case KeyCodeOf(Key::F9):
      SwitchLocalDisplay();
      break;
    case KeyCodeOf(Key::F10):
      if (!s.ChatActive) Chat();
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
  CallState& s = door_.state();
  auto& sc = door_.screen();
  if (s.LocalDisplay == 0) {
    s.LocalDisplay = kTrue;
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
    door_.UpdateStatusLine();
  } else {
    s.LocalDisplay = 0;
    sc.SetWindow(1, 25);
    sc.Colour(7, 0);
    sc.Locate(1, 1);
    sc.ShowCursor(false);
    sc.ClearWindow();
  }
}

SysopConsole::Interruption SysopConsole::Interrupt() {
  const CallState& s = door_.state();
  Interruption kept{{}, s.CursorRow, s.CursorColumn, s.InputText};
  door_.SaveScreen(kept.cells);
  return kept;
}

void SysopConsole::Resume(const Interruption& kept) {
  CallState& s = door_.state();
  door_.PressEnter();
  door_.RepaintScreen(kept.cells);
  s.CursorRow = kept.row;
  s.CursorColumn = kept.column;
  door_.DisplayText(std::string(), {.row = s.CursorRow, .column = s.CursorColumn});
  s.InputText = kept.input;
}

}  // namespace lintel
