// An attached monitor: the node's screen on the sysop's terminal, the sysop's keys to the node.
#pragma once

#include <string>

#include "codec/local_screen.h"
#include "codec/monitor/protocol.h"
#include "monitor/nodes.h"

namespace sysmon {

// Ctrl-] leaves the node; the call goes on.
inline constexpr char kDetachKey = 0x1D;

// Applies a frame or run update to the model of the node's screen; false for other messages.
bool ApplyUpdate(const platform::monitor::Message& message, platform::LocalScreen& screen);

// The model as a watcher sees it: the notice that another monitor holds the keys is laid over
// the right of the bottom row.
platform::LocalScreen WatcherView(const platform::LocalScreen& screen);

// Attaches to the node on the terminal at tty and runs until the sysop detaches, the call
// ends or a signal comes; the terminal is put back however it ends. Returns the exit code and
// leaves the line to show the sysop afterwards in `farewell`.
int RunSession(Node& node, int tty, std::string& farewell);

}  // namespace sysmon
