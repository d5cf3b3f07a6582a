// The input engine: GetInput merges the caller's bytes and the sysop's keys into one edited,
// echoed and word-wrapped input, and keeps the door alive while it waits.
#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <vector>

#include "lintel/door.h"
#include "lintel/door/door_parts.h"
#include "lintel/sysinfo/machine_services.h"

namespace lintel {

namespace {
// A pass waits for the next moment something is due; the wait ends at once when a byte, a
// hang-up or a signal comes. Bytes that may still become a key are looked at again soon.
constexpr int kPendingKeyWaitMs = 30;
// Each sleep ends at least this often, so a clock step or midnight is noticed in time.
constexpr int32_t kLongestSleepSeconds = 10;
// A wake aimed at a whole second lands just after it.
constexpr int kPastTheSecondMs = 5;
// While a monitor has not taken all it was sent, the rest goes out with the next publish, which
// comes before each wait: the door wakes a few times a second until it is taken. A monitor that
// has stopped reading costs four wakes a second, and nothing of the caller's.
constexpr int kBackloggedWaitMs = 250;
constexpr size_t kWrappedLines = 20;

const char* CursorWord(int code) {
  switch (code) {
    case KeyCodeOf(Key::Up):
      return "UP";
    case KeyCodeOf(Key::Down):
      return "DOWN";
    case KeyCodeOf(Key::Left):
      return "LEFT";
    case KeyCodeOf(Key::Right):
      return "RIGHT";
    default:
      return nullptr;
  }
}

bool IsCursorKey(int code) { return CursorWord(code) != nullptr; }
int32_t SecondsUntilDue(int32_t now, int32_t last_key_time, int16_t inactivity_limit,
                        int32_t input_deadline) {
  int32_t due = kLongestSleepSeconds;
  auto until = [&](int32_t at) {
    if (at > now) due = std::min(due, at - now);
  };
  until(now - now % 30 + 30);                   // the status line's refresh
  until(last_key_time + inactivity_limit + 1);  // the keyboard's time-out
  for (int32_t window : {50, 110}) {            // the quiet spells' re-open windows
    until(last_key_time + window);
    const int32_t idle = now - last_key_time;
    if (idle >= window && idle <= window + 5) until(now + 1);
  }
  if (input_deadline > 0) until(input_deadline);  // this input's own time limit
  return due;
}

}  // namespace

int KeyCode(std::string_view key) {
  int code = key.size() > 0 ? static_cast<unsigned char>(key[0]) : 0;
  if (key.size() > 1) code += 256 * static_cast<unsigned char>(key[1]);
  return code;
}

void Door::WaitForInput(int32_t now, int32_t input_deadline) {
  // A key that may still be part of a sequence decides within tens of milliseconds.
  if (p_.keyboard.HasPending() || caller_keys_.Pending()) {
    WaitForKeys(kPendingKeyWaitMs, true);
    return;
  }
  // Otherwise the door sleeps until the next whole second at which something is due (or a
  // key, a hang-up or a signal comes): an idle node wakes a few times a minute.
  const int16_t limit = time_.InactivityLimitSeconds();
  const int32_t seconds = SecondsUntilDue(now, time_.LastKeyTime(), limit, input_deadline);
  int ms = seconds * 1000 - p_.clock.MillisecondOfSecond() + kPastTheSecondMs;
  if (monitor_.Backlogged()) ms = std::min(ms, kBackloggedWaitMs);
  WaitForKeys(std::max(ms, 1), true);
}
void Door::GetInput(const InputOptions& o) {
  Trap(Module::Lintel, [&] {
    const int max_length = o.max_length;
    const TextOptions echo_colours{.fg = o.echo_fg, .bg = o.echo_bg, .literal_echo = true};
    p_.screen.ShowCursor(true);
    s_.InputText.clear();
    const int32_t entry_time = time_.SecondsSinceMidnight();
    time_.LastKeyTime() = entry_time;
    std::vector<std::string> wrapped;
    int wrapped_total = 0;
    const int16_t entry_column = cursor_.CursorColumn;
    output_.DisplayText(o.prompt, {.fg = o.prompt_fg,
                                   .bg = o.prompt_bg,
                                   .row = o.prompt_row,
                                   .column = o.prompt_column,
                                   .colour_codes = true});
    bool status_latch = false;

    auto finish = [&] {
      if (s_.NoInputNewline) {
        s_.NoInputNewline = false;
      } else {
        output_.NewLines(1);
      }
      std::string joined;
      for (const std::string& line : wrapped) joined += line;
      s_.InputText = joined + s_.InputText;
    };

    for (;;) {
      CheckTimeLimits(time_.LastKeyTime());
      const int32_t now = time_.SecondsSinceMidnight();
      if (now % 30 == 0) {
        if (!status_latch) output_.UpdateStatusLine();
        status_latch = true;
      } else {
        status_latch = false;
      }
      if (p_.pending_signal && p_.pending_signal() != 0) HandleCarrierLoss();
      if (parent_gone_) HandleCarrierLoss();  // the BBS has gone
      if (!s_.LocalMode && port_.CarrierLost()) HandleCarrierLoss();
      TakeCarrierNotification();

      std::string remote;
      int remote_code = 0;
      if (!s_.LocalMode) {
        remote = caller_keys_.Next(port_, p_.clock.MonotonicMs());
        if (s_.FossilMode && remote == "*") remote.clear();
        if (!remote.empty()) remote_code = KeyCode(remote);
      }
      if (!phase_.DoorStarted() && phase_.CarrierLost()) return;
      std::string local = ReadLocalKey();

      if (s_.ArrowKeyMode && remote_code != 0 && CursorWord(remote_code)) {
        s_.InputText = CursorWord(remote_code);
        finish();
        return;
      }

      const std::string space = "\x1f", top = "\x7f";
      if (remote == "\b" || local == "\b") {
        if (!s_.InputText.empty()) {
          out_.Show([](platform::LocalScreen& sc) { EchoBackspace(sc); });
          out_.Send("\b \b");
          s_.InputText.pop_back();
          if (cursor_.CursorColumn > 1) {
            --cursor_.CursorColumn;
          } else {
            cursor_.CursorColumn = 80;
            if (cursor_.CursorRow > 1) --cursor_.CursorRow;
          }
          out_.PlaceCursor();
        }
        if (s_.InputText.empty() && !wrapped.empty()) {
          s_.InputText = wrapped.back();
          wrapped.pop_back();
          const int16_t length = static_cast<int16_t>(s_.InputText.size());
          cursor_.CursorColumn =
              static_cast<int16_t>(wrapped.empty() ? length + entry_column : length + 1);
          --cursor_.CursorRow;
          output_.DisplayText(std::string(),
                              {.row = cursor_.CursorRow, .column = cursor_.CursorColumn});
          wrapped_total = 0;
          for (const std::string& line : wrapped) wrapped_total += static_cast<int>(line.size());
        }
      } else if (remote == "\r" || local == "\r") {
        finish();
        return;
      } else if (remote > space || local > space) {
        if (!(remote > top || local > top)) {
          time_.LastKeyTime() = now;
          const int length = static_cast<int>(s_.InputText.size()) + wrapped_total;
          if (max_length > 0 && length == max_length && !o.auto_return) {
            // The bell goes to the caller only; an empty text shows nothing locally.
            output_.DisplayText(std::string(), {.beep = true});
          } else {
            const std::string key = local > space ? local : remote;
            last_input_local_ = local > space;
            if (o.echo) output_.DisplayText(key, echo_colours);
            s_.InputText += key;
            if (cursor_.CursorColumn >= 80) {
              // Only the current row can hold the blank to wrap at, and a row has 80 columns:
              // searching further back would cost time in proportion to everything typed
              // when a word never ends.
              const size_t row_start = s_.InputText.size() > 80 ? s_.InputText.size() - 80 : 0;
              size_t blank = std::string_view(s_.InputText).substr(row_start).rfind(' ');
              if (blank != std::string::npos) blank += row_start;
              if (blank != std::string::npos) {
                if (wrapped.size() == kWrappedLines) {
                  // No room for another wrapped line: the input is complete as it stands.
                  finish();
                  return;
                }
                const size_t p = blank + 1;
                std::string tail = s_.InputText.substr(p);
                wrapped.push_back(s_.InputText.substr(0, p));
                wrapped_total += static_cast<int>(p);
                cursor_.CursorColumn = static_cast<int16_t>(cursor_.CursorColumn -
                                                            static_cast<int>(s_.InputText.size()) +
                                                            static_cast<int>(p));
                output_.DisplayText(
                    std::string(tail.size(), ' '),
                    {.fg = o.echo_fg, .bg = o.echo_bg, .new_line = true, .literal_echo = true});
                output_.DisplayText(tail, echo_colours);
                s_.InputText = tail;
              }
            }
            const int total = static_cast<int>(s_.InputText.size()) + wrapped_total;
            if (max_length > 0 && total >= max_length && o.auto_return) {
              finish();
              return;
            }
          }
        }
      }

      if (!local.empty()) {
        time_.LastKeyTime() = now;
        const int code = KeyCode(local);
        if (IsCursorKey(code) && s_.ArrowKeyMode) {
          s_.InputText = CursorWord(code);
          finish();
          return;
        }
        if (code == 27) {
          if (console_.ChatActive()) {
            s_.InputText = settings_.EscapeChar;
            return;
          }
        } else {
          HandleSysopKey(code);
        }
      }

      if (o.time_limit != 0 && now - entry_time > std::abs(o.time_limit)) {
        s_.InputText = "-1";
        return;
      }
      if (remote.empty() && local.empty())
        WaitForInput(now, o.time_limit != 0 ? entry_time + std::abs(o.time_limit) + 1 : 0);
    }
  });
}

}  // namespace lintel
