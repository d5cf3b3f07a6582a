// The public who's online: a call's folder asked through its door, or any folder directly.
#include "lintel/online.h"

#include "lintel/call.h"
#include "lintel/door.h"
#include "lintel/launch/call_door.h"
#include "lintel/monitor/online.h"
#include "platform/monitor/query.h"
#include "platform/platform.h"

namespace lintel {

std::vector<OnlineNode> WhoIsOnline(Call& call, int timeout_ms) {
  Door& door = DoorOf(call);
  return door.WhoIsOnline(door.platform().work_dir, timeout_ms);
}

std::vector<OnlineNode> WhoIsOnline(const std::filesystem::path& folder, int timeout_ms) {
  return OnlineNodes(platform::monitor::AskDoorFolder(folder, timeout_ms), std::nullopt);
}

}  // namespace lintel
