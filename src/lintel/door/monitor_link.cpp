// The door's side of the sysop's monitor: opening the socket, the screen and status it is
// shown, and the keys it gives.
#include "lintel/display/screen_layout.h"
#include "lintel/door.h"

namespace lintel {

namespace {
constexpr int32_t kSecondsPerDay = 24 * 60 * 60;
}  // namespace

void Door::OpenMonitor() {
  if (!p_.open_monitor || command_line_.check) return;
  std::string why;
  monitor_ = p_.open_monitor(s_.NodeNumber, why);
  if (!monitor_) SetUpWarning("THE SYSOP'S MONITOR IS OFF: " + why);
  TakeMonitorFds();
}

std::string Door::ReadLocalKey() {
  std::string key = p_.keyboard.ReadKey();
  if (key.empty() && monitor_) key = monitor_->TakeKey();
  return key;
}

void Door::PublishToMonitor() {
  if (!monitor_) return;
  platform::monitor::Status status;
  status.caller = s_.UserName;
  status.minutes_left = s_.TimeLeft;
  status.minutes_on = s_.MinutesUsed;
  status.activity = activity_;
  int32_t idle = time_.SecondsSinceMidnight() - s_.LastKeyTime;
  if (idle < 0) idle += kSecondsPerDay;  // the last key was before midnight
  status.idle_seconds = static_cast<uint32_t>(idle);
  // With nobody attached Publish only keeps the status for a lister: the view is not built.
  const bool shown_locally = s_.LocalDisplay == kTrue || monitor_->Attached() == 0;
  monitor_->Publish(shown_locally ? p_.screen : MonitorView(), status);
}

const platform::LocalScreen& Door::MonitorView() {
  const platform::LocalScreen& caller = out_.caller_screen();
  platform::LocalScreen& view = monitor_view_;
  for (int row = 1; row <= layout::kLastTextRow; ++row) {
    for (int column = 1; column <= layout::kColumns; ++column) {
      const platform::Cell& cell = caller.At(row, column);
      if (view.At(row, column) != cell) view.PutCell(row, column, cell.ch, cell.attr);
    }
  }
  if (s_.HelpShown) {
    DrawHelpBlock(view);
  } else {
    DrawStatusBlock(view);
  }
  view.Locate(caller.CursorRow(), caller.CursorColumn());
  view.ShowCursor(caller.CursorVisible());
  return view;
}

}  // namespace lintel
