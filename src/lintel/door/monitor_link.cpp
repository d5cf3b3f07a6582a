// The door's side of the sysop's monitor: opening the server, the screen and status it is
// shown, the descriptors of the waits and the keys it gives.
#include "lintel/door/monitor_link.h"

#include "lintel/call/time_account.h"
#include "lintel/display/screen_layout.h"

namespace lintel {

std::optional<std::string> MonitorLink::Open(const Opener& open, int node) {
  if (!open) return std::nullopt;
  std::string why;
  server_ = open(node, why);
  TakeFds();
  if (!server_) return why;
  return std::nullopt;
}

platform::monitor::Status MonitorLink::CurrentStatus() const {
  platform::monitor::Status status;
  status.caller = s_.UserName;
  status.minutes_left = s_.TimeLeft;
  status.minutes_on = s_.MinutesUsed;
  status.activity = activity_;
  int32_t idle = time_.SecondsSinceMidnight() - time_.LastKeyTime();
  if (idle < 0) idle += TimeAccount::kSecondsPerDay;  // the last key was before midnight
  status.idle_seconds = static_cast<uint32_t>(idle);
  return status;
}

void MonitorLink::Publish() {
  if (!server_) return;
  const platform::monitor::Status status = CurrentStatus();
  // With nobody attached Publish only keeps the status for a lister: the view is not built.
  const bool shown_locally = s_.LocalDisplay == kTrue || server_->Attached() == 0;
  server_->Publish(shown_locally ? local_ : View(), status);
}

void MonitorLink::Service() {
  if (!server_) return;
  // A lister that connects now is told the status as it is.
  if (server_->Attached() == 0) Publish();
  server_->Service();
  TakeFds();
}

void MonitorLink::TakeFds() {
  wait_fds_.resize(3);
  if (also_ >= 0) wait_fds_.push_back(also_);
  if (!server_) return;
  for (int fd : server_->Fds()) wait_fds_.push_back(fd);
  fds_changes_ = server_->Changes();
}

void MonitorLink::WatchAlso(int fd) {
  also_ = fd;
  TakeFds();
}

const std::vector<int>& MonitorLink::WaitFds(int caller, int keyboard, int signals) {
  if (server_ && server_->Changes() != fds_changes_) TakeFds();
  wait_fds_[0] = caller;
  wait_fds_[1] = keyboard;
  wait_fds_[2] = signals;
  return wait_fds_;
}

const platform::LocalScreen& MonitorLink::View() {
  for (int row = 1; row <= layout::kLastTextRow; ++row) {
    for (int column = 1; column <= layout::kColumns; ++column) {
      const platform::Cell& cell = caller_.At(row, column);
      if (view_.At(row, column) != cell) view_.PutCell(row, column, cell.ch, cell.attr);
    }
  }
  if (status_line_.HelpShown()) {
    status_line_.DrawHelp(view_);
  } else {
    status_line_.DrawStatus(view_);
  }
  view_.Locate(caller_.CursorRow(), caller_.CursorColumn());
  view_.ShowCursor(caller_.CursorVisible());
  return view_;
}

}  // namespace lintel
