// The input engine: GetInput merges the caller's bytes and the sysop's keys into one edited,
// echoed and word-wrapped input, and keeps the door alive while it waits.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "codec/local_screen.h"
#include "lintel/call/call_phase.h"
#include "lintel/call/door_settings.h"
#include "lintel/call/time_account.h"
#include "lintel/caller.h"
#include "lintel/display/caller_output.h"
#include "lintel/display/door_cursor.h"
#include "lintel/display/door_output.h"
#include "lintel/door.h"
#include "lintel/door/monitor_link.h"
#include "lintel/door/sysop_console.h"
#include "lintel/door/wake_plan.h"
#include "lintel/input/line_editor.h"
#include "lintel/serial/caller_keys.h"
#include "lintel/serial/serial_port.h"
#include "lintel/sysinfo/machine_services.h"
#include "platform/platform.h"

namespace lintel {

void Door::ShowEcho(const EchoAction& action, const TextOptions& colours) {
  // What the caller typed is shown as typed: colour codes and all.
  switch (action.kind) {
    case EchoAction::Kind::Text:
      output_.DisplayText(action.text, colours);
      break;
    case EchoAction::Kind::Backspace:
      out_.Show([](platform::LocalScreen& sc) { EchoBackspace(sc); });
      out_.Send("\b \b");
      if (cursor_.CursorColumn > 1) {
        --cursor_.CursorColumn;
      } else {
        cursor_.CursorColumn = 80;
        if (cursor_.CursorRow > 1) --cursor_.CursorRow;
      }
      out_.PlaceCursor();
      break;
    case EchoAction::Kind::Beep:
      // The bell goes to the caller only; an empty text shows nothing locally.
      output_.DisplayText(std::string(), {.beep = true});
      break;
    case EchoAction::Kind::Wrap:
      cursor_.CursorColumn = static_cast<int16_t>(action.column);
      output_.DisplayText(
          std::string(action.text.size(), ' '),
          {.fg = colours.fg, .bg = colours.bg, .new_line = true, .literal_echo = true});
      output_.DisplayText(action.text, colours);
      break;
    case EchoAction::Kind::Unwrap:
      cursor_.CursorColumn = static_cast<int16_t>(action.column);
      --cursor_.CursorRow;
      output_.DisplayText(std::string(),
                          {.row = cursor_.CursorRow, .column = cursor_.CursorColumn});
      break;
  }
}

namespace {
// The seconds since an input began. Across midnight the clock starts again from 0; a clock set
// back a little is no midnight, and leaves the input where it was.
int32_t InputSeconds(int32_t entry_time, int32_t now) {
  const int32_t in_input = now - entry_time;
  if (in_input >= 0) return in_input;
  return in_input < -TimeAccount::kSecondsPerDay / 2 ? in_input + TimeAccount::kSecondsPerDay : 0;
}
}  // namespace

void Door::GetInput(const InputOptions& o) {
  Trap(Module::Lintel, [&] {
    const TextOptions echo_colours{.fg = o.echo_fg, .bg = o.echo_bg, .literal_echo = true};
    p_.screen.ShowCursor(true);
    input_.InputText.clear();
    const int32_t entry_time = time_.SecondsSinceMidnight();
    time_.LastKeyTime() = entry_time;
    LineEditor editor({.max_length = o.max_length,
                       .auto_return = o.auto_return,
                       .echo = o.echo,
                       .arrow_key_mode = input_.ArrowKeyMode,
                       .entry_column = cursor_.CursorColumn});
    output_.DisplayText(o.prompt, {.fg = o.prompt_fg,
                                   .bg = o.prompt_bg,
                                   .row = o.prompt_row,
                                   .column = o.prompt_column,
                                   .colour_codes = true});
    int32_t refreshed_at = -1;  // the half-minute whose refresh this input made last
    QuietSleep slept;           // the last wait, which may have slept past refreshes

    // The editor takes the key; true when the input is complete (the line break given).
    auto edit = [&](const Key& key, bool local, int32_t now) {
      const EditStep step = editor.Press(key, cursor_.CursorColumn);
      if (step.typed) time_.LastKeyTime() = now;
      if (step.took) last_input_local_ = local;
      for (const EchoAction& action : step.echo) ShowEcho(action, echo_colours);
      if (!step.done) return false;
      if (input_.NoInputNewline) {
        input_.NoInputNewline = false;
      } else {
        output_.NewLines(1);
      }
      input_.InputText = editor.Text();
      return true;
    };

    for (;;) {
      CatchUpRefresh(slept, time_.SecondsSinceMidnight(), refreshed_at);
      slept = {};
      CheckTimeLimits(time_.LastKeyTime());
      // The status line's refresh, which also brings the time left up to date: once in each
      // half-minute's second.
      const int32_t now = time_.SecondsSinceMidnight();
      if (now % 30 == 0 && refreshed_at != now) {
        output_.UpdateStatusLine();
        refreshed_at = now;
      }
      if (p_.pending_signal && p_.pending_signal() != 0) HandleCarrierLoss();
      if (parent_gone_) HandleCarrierLoss();  // the BBS has gone
      if (!s_.LocalMode && port_.CarrierLost()) HandleCarrierLoss();
      TakeCarrierNotification();

      Key remote;
      if (!s_.LocalMode) {
        remote = caller_keys_.Next(port_, p_.clock.MonotonicMs());
        if (s_.FossilMode && remote == Key::Char('*')) remote = {};
      }
      if (!phase_.DoorStarted() && phase_.CarrierLost()) return;
      const Key local = ReadLocalKey();

      if (const Key* key = editor.TakenKey(remote, local))
        if (edit(*key, key == &local, now)) return;

      // Every local key is the sysop's too, also one the editor just took.
      if (!local.empty()) {
        time_.LastKeyTime() = now;
        if (editor.IsWordKey(local)) {
          edit(local, true, now);
          return;
        }
        if (local == Key::Esc) {
          if (console_.ChatActive()) {
            input_.InputText = settings_.EscapeChar;
            return;
          }
        } else {
          HandleSysopKey(local);
        }
      }

      // The input's own limit counts on across midnight, as the idle time does.
      if (o.time_limit != 0 && InputSeconds(entry_time, now) > std::abs(o.time_limit)) {
        input_.InputText = "-1";
        return;
      }
      // The deadline as a time of day; one that falls at midnight is met by midnight's wake.
      if (remote.empty() && local.empty())
        slept = WaitForInput(now, o.time_limit != 0 ? (entry_time + std::abs(o.time_limit) + 1) %
                                                          TimeAccount::kSecondsPerDay
                                                    : 0);
    }
  });
}

}  // namespace lintel
