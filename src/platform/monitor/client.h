// One monitor's connection as the server keeps it: its decoder and what it has not yet taken.
#pragma once

#include <cstdint>
#include <string>

#include "codec/monitor/protocol.h"
#include "platform/monitor/server.h"

namespace platform::monitor {

struct Server::Client {
  int fd = -1;
  Decoder decoder{Direction::FromMonitor};
  std::string out;   // bytes the socket has not taken yet
  uint64_t seq = 0;  // order of attaching; 0 while only connected
};

}  // namespace platform::monitor
