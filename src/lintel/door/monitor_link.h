// The door's side of the sysop's monitor: the server opened once the node is known, the
// screen and status it is shown, the descriptors it adds to the door's waits, and the keys it
// hands over.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "codec/local_screen.h"
#include "lintel/call/time_account.h"
#include "lintel/caller.h"
#include "lintel/display/status_line.h"
#include "platform/monitor/endpoint.h"

namespace lintel {

class MonitorLink {
 public:
  // Opens the node's server: the server, or nullptr with the reason in `why`.
  using Opener = std::function<platform::monitor::Endpoint*(int node, std::string& why)>;

  // local: the sysop's screen; caller: the model of what the caller is shown.
  MonitorLink(const Caller& s, const TimeAccount& time, const StatusLine& status_line,
              const platform::LocalScreen& local, const platform::LocalScreen& caller)
      : s_(s), time_(time), status_line_(status_line), local_(local), caller_(caller) {}

  // Opens the server through `open` (nothing happens without one). The reason, when it cannot
  // be opened, is for the door to tell the sysop; the call goes on unwatched.
  std::optional<std::string> Open(const Opener& open, int node);
  bool IsOpen() const { return server_ != nullptr; }
  // How many monitors are attached; 0 without a server.
  size_t Attached() const { return server_ ? server_->Attached() : 0; }
  // A monitor has not taken all it was sent; the rest goes with the next Publish.
  bool Backlogged() const { return server_ && server_->Backlogged(); }

  // What the door is showing ("main menu", a feature's name, "chat" ...), told in the status.
  void SetActivity(std::string activity) { activity_ = std::move(activity); }
  const std::string& Activity() const { return activity_; }

  // The status as it stands: the caller, the minutes, the activity, the idle time.
  platform::monitor::Status CurrentStatus() const;
  // The screen and the status to the attached monitors (with none, the status for a lister).
  void Publish();
  // Takes the monitors' connections and messages, and the descriptors to wait on afterwards.
  void Service();
  // Takes the server's descriptors for the waits to come.
  void TakeFds();
  // The descriptors of a wait: the caller's line, the keyboard and the signals', then the
  // server's, taken again when it has changed since (wherever it was serviced: a monitor's
  // shell waited on, a send the line was slow to take).
  const std::vector<int>& WaitFds(int caller, int keyboard, int signals);
  // One more descriptor of every wait after the first three (the BBS's pidfd); -1: none.
  void WatchAlso(int fd);
  // The server's count of changes (0 without one): a wait that sees it move since before a
  // send has keys and connections read already.
  uint64_t Changes() const { return server_ ? server_->Changes() : 0; }
  // The next key of the monitor that holds the keys, or none.
  platform::Key TakeKey() { return server_ ? server_->TakeKey() : platform::Key(); }

  // With the local display off: the caller's screen with the status line on rows 24 and 25.
  const platform::LocalScreen& View();

 private:
  const Caller& s_;
  const TimeAccount& time_;
  const StatusLine& status_line_;
  const platform::LocalScreen& local_;
  const platform::LocalScreen& caller_;
  platform::monitor::Endpoint* server_ = nullptr;
  platform::LocalScreen view_;  // View's picture, kept between waits: only changes are copied
  // the caller, the keyboard, the signals, WatchAlso's, the server's
  std::vector<int> wait_fds_ = {-1, -1, -1};
  int also_ = -1;
  uint64_t fds_changes_ = 0;  // the server's Changes() when its descriptors were taken
  std::string activity_;
};

}  // namespace lintel
