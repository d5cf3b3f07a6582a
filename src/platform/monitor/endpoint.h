// What the door asks of its monitor server: the descriptors to wait on, the service step, the
// screen and status it publishes, and the keys it hands over (a fake stands in for tests).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "codec/key.h"
#include "codec/local_screen.h"
#include "codec/monitor/protocol.h"

namespace platform::monitor {

class Endpoint {
 public:
  virtual ~Endpoint() = default;
  // The descriptors to add to the door's wait: the listening socket and each connection.
  // Ask again after every Service: connections come and go.
  virtual std::vector<int> Fds() const = 0;
  // Accepts and reads whatever is waiting; call it after a wait that included Fds().
  virtual void Service() = 0;
  // Counts the services that found something to accept or read. While it stays the same, so
  // do Fds() and the keys queued; it may change outside the door's waits (a send the line is
  // slow to take services the server, looking for the sysop's F8).
  virtual uint64_t Changes() const = 0;
  // Sends each attached monitor what changed on `screen` since its last update, and the
  // status; status.holds_keyboard is set per monitor. Returns at once with nobody attached.
  virtual void Publish(const LocalScreen& screen, const Status& status) = 0;
  // The next key from the monitor that holds the keyboard, or none. A shell the monitor
  // started comes as F5, for the door's F5 to wait on, and comes again at every
  // call (after the keys queued) until the door's shell joins it: the door may pass over a key
  // it reads, and a monitor's shell must not be left running with nobody waiting for it.
  virtual platform::Key TakeKey() = 0;
  // Whether a monitor has bytes its socket has not taken yet. They go out only when the door
  // publishes again, so the door does not sleep long while this holds.
  virtual bool Backlogged() const = 0;
  // How many monitors are attached (a connection that only asks for the status, as a lister
  // does, is not).
  virtual size_t Attached() const = 0;
};

}  // namespace platform::monitor
