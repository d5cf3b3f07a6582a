// The sysop's console during a call: the keys the sysop presses (time, level, toggles, help,
// local display, put out) and the two interruptions they open, the chat and the shell.
#pragma once

#include <cstdint>
#include <string>

#include "lintel/display/caller_output.h"
#include "lintel/display/screen_layout.h"
#include "lintel/door/monitor_link.h"
#include "lintel/serial/caller_keys.h"

namespace lintel {

class Door;

class SysopConsole {
 public:
  // The console works the call through the door's own operations (text, input, status line,
  // exit), as the application does.
  SysopConsole(Door& door, CallerOutput& out, CallerKeys& caller_keys, MonitorLink& monitor)
      : door_(door), out_(out), caller_keys_(caller_keys), monitor_(monitor) {}

  // One sysop key, as KeyCode gives it; keys that mean nothing are ignored.
  void HandleKey(int code);

 private:
  // What a chat or a shell keeps of the interrupted input and puts back afterwards.
  struct Interruption {
    SavedScreen cells{};
    int16_t row = 1, column = 1;
    std::string input;
  };
  Interruption Interrupt();
  void Resume(const Interruption& kept);
  void Chat();
  void DosShell();
  void SwitchLocalDisplay();

  Door& door_;
  CallerOutput& out_;
  CallerKeys& caller_keys_;
  MonitorLink& monitor_;
};

}  // namespace lintel
