// What the monitors are shown: the screen as a full frame or the runs that changed, and the
// status, over the server that carries it to them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "codec/local_screen.h"
#include "codec/monitor/protocol.h"
#include "platform/monitor/endpoint.h"
#include "platform/monitor/server.h"

namespace lintel {

// The door's monitor endpoint: the server's sockets and keys, and what each monitor is sent.
class MonitorPublisher : public platform::monitor::Endpoint {
 public:
  explicit MonitorPublisher(platform::monitor::Server& server) : server_(server) {}

  std::vector<int> Fds() const override { return server_.Fds(); }
  void Service() override { server_.Service(); }
  uint64_t Changes() const override { return server_.Changes(); }
  // Sends each attached monitor what changed on `screen` since its last update, and the
  // status; status.holds_keyboard is set per monitor. Returns at once with nobody attached.
  void Publish(const platform::LocalScreen& screen,
               const platform::monitor::Status& status) override;
  platform::Key TakeKey() override { return server_.TakeKey(); }
  bool Backlogged() const override { return server_.Backlogged(); }
  size_t Attached() const override { return server_.Attached(); }

 private:
  // What one monitor has been shown.
  struct Shown {
    bool needs_full = true;  // what it shows is unknown: the next update is a full frame
    platform::monitor::Cells cells{};
    platform::monitor::Cursor cursor;
    int bells = 0;                                  // the screen's bell count it has heard
    const platform::LocalScreen* screen = nullptr;  // the screen and generation it shows
    uint64_t generation = 0;
    platform::monitor::Status status;
    bool status_sent = false;
  };
  void Update(const platform::monitor::Server::Viewer& viewer, Shown& shown,
              const platform::LocalScreen& screen, const platform::monitor::Cells& cells,
              platform::monitor::Status status);

  platform::monitor::Server& server_;
  std::map<uint64_t, Shown> shown_;  // by the monitor's seq
};

}  // namespace lintel
