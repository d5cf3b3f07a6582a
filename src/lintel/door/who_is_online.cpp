// Who's online, as the door asks it: the other nodes' answers and its own status.
#include "lintel/door.h"
#include "lintel/door/monitor_link.h"
#include "lintel/monitor/online.h"
#include "lintel/serial/serial_port.h"
#include "platform/platform.h"

namespace lintel {

std::vector<OnlineNode> Door::WhoIsOnline(const std::filesystem::path& folder, int timeout_ms) {
  port_.Flush();  // what the caller was shown before the wait is not held back by it
  std::vector<platform::monitor::NodeReply> replies;
  if (p_.ask_nodes) replies = p_.ask_nodes(folder, timeout_ms);
  return OnlineNodes(replies, monitor_.CurrentStatus());
}

}  // namespace lintel
