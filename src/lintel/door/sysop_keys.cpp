// The sysop-key handler: time and level keys, toggles, help, local display and put out
// (the chat and the shell are in chat_and_shell.cpp).
#include "lintel/door.h"
#include "lintel/sysinfo/machine_services.h"
#include "lintel/text.h"

namespace lintel {

namespace {
// Maps a sysop's key code to a change in the door's state and shows the result. HandleSysopKey
// defines small helpers that alter one value and redraw, and its switch picks the helper and the
// amount. Arrow-key mode, held in s_, decides whether the arrows or the paging and editing keys
// adjust time and level. The chat, the shell and the exit are left to other methods of Door.
int16_t Toggled(int16_t flag) { return flag == kTrue ? kFalse : kTrue; }
}  // namespace

void Door::HandleSysopKey(int code) {
  const bool arrows = s_.ArrowKeyMode;
  auto adjust_time = [&](int minutes) {
    // The sum is made as an int and then held within 16 bits: 32765 plus 5 stays at 32767 instead
    // of wrapping to a negative number.
    s_.SysopTimeAdjust = ClampToInt16(s_.SysopTimeAdjust + minutes);
    UpdateStatusLine();
  };
  auto adjust_level = [&](int levels) {
    s_.SecurityLevel += levels;
    UpdateStatusLine();
  };
  auto toggle = [&](int16_t& flag) {
    flag = Toggled(flag);
    s_.HelpShown = false;
    ToggleHelpLine();
  };
  auto flip_sysop_flag = [&](const char* value) {
    if (IsPcboardKind(s_.DropFileKind)) s_.SysopFlag = s_.SysopFlag == value ? " " : value;
    if (s_.LocalDisplay == kTrue) UpdateStatusLine();
  };
  switch (code) {
    case KeyCodeOf(Key::Up):
      // In arrow-key mode the four arrows change nothing here, and PgUp, PgDn, Insert and Delete
      // take over with the same steps.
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
      ToggleHelpLine();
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
      EndDoor("Y");
    case KeyCodeOf(Key::F9):
      SwitchLocalDisplay();
      break;
    case KeyCodeOf(Key::F10):
      // F10 during a chat is ignored, so one chat is not opened inside another.
      if (!s_.ChatActive) Chat();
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

void Door::SwitchLocalDisplay() {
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
    UpdateStatusLine();
  } else {
    s_.LocalDisplay = 0;
    // The full window comes first so that ClearWindow also wipes rows 24 and 25.
    sc.SetWindow(1, 25);
    sc.Colour(7, 0);
    sc.Locate(1, 1);
    sc.ShowCursor(false);
    sc.ClearWindow();
  }
}

}  // namespace lintel
