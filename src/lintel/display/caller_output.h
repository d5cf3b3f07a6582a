// Where the caller's output goes: the caller's line (unless the call is local), the model of
// the caller's screen, and the sysop's screen while the local display is on, so that the two
// screens agree whenever the sysop watches; and the door's cursor, where the next text goes on
// both (the screens' own cursors are where their terminals would be). It says nothing about a lost
// carrier: the line raises its notification and the door's watch acts on it.
#pragma once

#include <cstdint>
#include <string_view>

#include "codec/local_screen.h"
#include "lintel/caller.h"
#include "lintel/display/door_cursor.h"
#include "lintel/serial/serial_port.h"

namespace lintel {

class CallerOutput {
 public:
  CallerOutput(platform::LocalScreen& sysop_screen, SerialPort& port, const Caller& s)
      : sysop_(sysop_screen), port_(port), s_(s) {}

  // Sends the bytes to the caller; false (and nothing sent) in a local call.
  bool Send(std::string_view bytes) {
    if (s_.LocalMode) return false;
    port_.Send(bytes);
    return true;
  }
  // Runs show on the model of the caller's screen and, while the local display is on, on the
  // sysop's screen.
  template <class F>
  void Show(F&& show) {
    show(caller_screen_);
    if (s_.LocalDisplay == kTrue) show(sysop_);
  }
  void Write(std::string_view bytes) {
    Show([&](platform::LocalScreen& sc) { sc.WriteConsole(bytes); });
  }
  DoorCursor& cursor() { return cursor_; }
  const DoorCursor& cursor() const { return cursor_; }
  // Puts the cursor of both screens at the door's cursor.
  void PlaceCursor() {
    sysop_.Locate(cursor_.CursorRow, cursor_.CursorColumn);
    caller_screen_.Locate(cursor_.CursorRow, cursor_.CursorColumn);
  }
  platform::LocalScreen& caller_screen() { return caller_screen_; }
  const platform::LocalScreen& caller_screen() const { return caller_screen_; }

 private:
  platform::LocalScreen& sysop_;
  SerialPort& port_;
  const Caller& s_;
  platform::LocalScreen caller_screen_;
  DoorCursor cursor_;
};

}  // namespace lintel
