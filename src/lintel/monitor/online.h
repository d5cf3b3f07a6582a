// Who's online from the monitor sockets' answers: each node's greeting made a public
// OnlineNode, the asking door's own node from its own status.
#pragma once

#include <optional>
#include <vector>

#include "codec/monitor/protocol.h"
#include "lintel/online.h"
#include "platform/monitor/query.h"

namespace lintel {

// The nodes that are running: those that answered, the silent ones unanswered, the asking
// door's own (`own`: its status as it stands; nothing: listed unanswered). Stale, refused and
// untrusted sockets are left out. Text loses its control bytes: it is shown to callers.
std::vector<OnlineNode> OnlineNodes(const std::vector<platform::monitor::NodeReply>& replies,
                                    const std::optional<platform::monitor::Status>& own);

}  // namespace lintel
