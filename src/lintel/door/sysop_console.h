// The sysop's console during a call: the keys the sysop presses (time, level, toggles, help,
// local display, put out) and the two interruptions they open, the chat and the shell.
#pragma once

#include <cstdint>
#include <string>

#include "lintel/call/door_settings.h"
#include "lintel/call/time_account.h"
#include "lintel/caller.h"
#include "lintel/display/door_output.h"
#include "lintel/display/options.h"
#include "lintel/display/screen_layout.h"
#include "lintel/door/console_host.h"
#include "lintel/door/monitor_link.h"
#include "lintel/input/input_state.h"
#include "lintel/serial/caller_keys.h"
#include "lintel/serial/serial_port.h"
#include "platform/platform.h"

namespace lintel {

class SysopConsole {
 public:
  // The console works the call through the door's output and the host's input and exit, as
  // the application does.
  SysopConsole(ConsoleHost& host, DoorOutput& output, platform::Platform& p, SerialPort& port,
               Caller& s, InputState& input, const DoorSettings& settings, TimeAccount& time,
               CallerKeys& caller_keys, MonitorLink& monitor)
      : host_(host),
        output_(output),
        p_(p),
        port_(port),
        s_(s),
        input_(input),
        settings_(settings),
        time_(time),
        caller_keys_(caller_keys),
        monitor_(monitor) {}

  // One sysop key; keys that mean nothing are ignored.
  void HandleKey(platform::Key key);
  // A chat is under way: the sysop's Esc ends its input.
  bool ChatActive() const { return chat_active_; }

 private:
  // What a chat or a shell keeps of the interrupted call and puts back afterwards: the caller's
  // screen, the cursor, and the last input's result (the line being typed is the editor's own).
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

  ConsoleHost& host_;
  DoorOutput& output_;
  platform::Platform& p_;
  SerialPort& port_;
  Caller& s_;
  InputState& input_;
  const DoorSettings& settings_;
  TimeAccount& time_;
  CallerKeys& caller_keys_;
  MonitorLink& monitor_;
  bool chat_active_ = false;
};

}  // namespace lintel
