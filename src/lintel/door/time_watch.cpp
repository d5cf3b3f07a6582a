// The time, inactivity and carrier watch: CheckTimeLimits and HandleCarrierLoss.
#include <string>

#include "codec/local_screen.h"
#include "lintel/call/call_phase.h"
#include "lintel/call/door_settings.h"
#include "lintel/call/time_account.h"
#include "lintel/caller.h"
#include "lintel/display/caller_output.h"
#include "lintel/display/door_output.h"
#include "lintel/door.h"
#include "lintel/door/wake_plan.h"
#include "lintel/serial/serial_port.h"
#include "lintel/text.h"
#include "platform/platform.h"

namespace lintel {

void Door::CheckTimeLimits(int32_t& last_key_time) {
  Trap(Module::Lintel, [&] {
    const int32_t idle = time_.IdleSeconds(last_key_time);
    const TimeAccount::Due due = time_.Check(idle);

    if (due == TimeAccount::Due::Inactivity) {
      output_.NewLines(2);
      const int limit = settings_.InactivityLimit;
      std::string text = "Keyboard timeout after" + NumericText(limit / 60) + "." +
                         std::to_string((limit % 60) * 100 / 60) + " minutes . . .";
      output_.DisplayText(text, {.fg = Colour::LightRed,
                                 .beep = true,
                                 .new_line = true,
                                 .centre = true,
                                 .colour_codes = true});
      Delay(3);
      EndDoor("Y");
    }
    if (due == TimeAccount::Due::TimeUp) {
      output_.NewLines(1);
      output_.DisplayText("Sorry, but your time has expired!", {.fg = Colour::LightRed,
                                                                .beep = true,
                                                                .new_line = true,
                                                                .centre = true,
                                                                .colour_codes = true});
      EndDoor("Y");
    }
    out_.PlaceCursor();
    if (InReopenWindow(idle) && (s_.BaudRate != "LOCAL" || !s_.LocalMode)) {
      port_.EnableNotification(false);
      // A connection that the BBS handed over is never closed, only checked again; a serial
      // device is closed and opened again, as a modem line needs after a quiet spell. The
      // wake plan wakes for these windows by the same test.
      const bool reopen = ReopensLineInQuietSpells();
      if (reopen) port_.Close();
      // The pause lets a modem line settle between the close and the open; with nothing
      // closed there is nothing to wait for, and a key pressed now is answered at once.
      if (reopen) Delay(2);
      if (reopen) {
        port_.Open(s_.ComPort, fossil_status_, PortMode::Uart);
      } else {
        int16_t status = fossil_status_;
        if (!port_.IsOpen()) port_.Open(s_.ComPort, status, PortMode::HandedOver);
        fossil_status_ = port_.IsOpen() ? kFossilPresent : 0;
        if (fossil_status_ != kFossilPresent) {
          FossilMissing();
        }
      }
      if (!port_.CarrierLost()) {
        port_.EnableNotification(true);
        s_.LocalMode = false;
        return;
      }
      HandleCarrierLoss();
    }
  });
}

void Door::TakeCarrierNotification() {
  // Once the exit is under way a lost carrier changes nothing: the exit writes back anyway.
  if (port_.NotificationRaised() && phase_.ActsOnCarrierLoss()) {
    port_.ClearNotification();
    HandleCarrierLoss();
  }
}

void Door::HandleCarrierLoss() {
  if (phase_.DoorStarted()) {
    phase_.BeginCarrierLoss();
    port_.EnableNotification(false);
    if (s_.LocalDisplay == kTrue) {
      output_.ClearScreen(0);
      p_.screen.Locate(10, 20);
      p_.screen.Colour(12, 0);
      p_.screen.Print("Carrier lost ...");
      p_.screen.Colour(11, 0);
      p_.screen.Print(" Loading " + s_.BbsName);
    }
    EndDoor("N");
  }
  phase_.CarrierWasLost();
  s_.LocalMode = true;
  port_.Close();
}

}  // namespace lintel
