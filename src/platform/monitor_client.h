// One monitor's connection as the server keeps it: its decoder, what it has not yet taken,
// and what it has been shown.
#pragma once

#include <cstdint>
#include <string>

#include "platform/monitor_protocol.h"
#include "platform/monitor_server.h"

namespace platform::monitor {

struct Server::Client {
  int fd = -1;
  Decoder decoder{Direction::FromMonitor};
  std::string out;         // bytes the socket has not taken yet
  uint64_t seq = 0;        // order of attaching; 0 while only connected
  bool needs_full = true;  // what it shows is unknown: the next update is a full frame
  Cells shown{};
  Cursor cursor;
  int bells = 0;                        // the screen's bell count it has heard
  const LocalScreen* screen = nullptr;  // the screen and generation its picture is of
  uint64_t generation = 0;
  Status status;
  bool status_sent = false;
};

}  // namespace platform::monitor
