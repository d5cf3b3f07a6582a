// curalex-monitor's view of a door folder: the nodes whose sockets are in its monitor/, found
// by connecting to each and reading its greeting.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "codec/monitor/protocol.h"
#include "platform/monitor/query.h"

namespace sysmon {

// The open monitor/ folder of a door folder.
class Folder {
 public:
  // Opens DIR/monitor; false with a message for the sysop in `why`.
  bool Open(const std::filesystem::path& dir, std::string& why);
  const platform::monitor::NodeFolder& nodes() const { return folder_; }
  const std::filesystem::path& path() const { return folder_.path(); }

 private:
  platform::monitor::NodeFolder folder_;
};

// A live node, connected: its greeting and what came after it.
struct Node {
  std::string socket;  // the socket's name in the folder
  platform::monitor::Hello hello;
  int fd = -1;
  platform::monitor::Decoder decoder{platform::monitor::Direction::FromDoor};
  ~Node();
};

enum class Outcome {
  Live,     // connected and greeted
  Stale,    // nothing answers: the door is gone, and its socket was removed
  Denied,   // the socket's permissions keep this user out
  Refused,  // the door closed the connection: it lets in only its own user and root
  Failed,   // anything else (why in `error`)
};

struct Probe {
  Outcome outcome = Outcome::Failed;
  std::string socket;
  std::unique_ptr<Node> node;  // Live only
  std::string error;
};

// Every socket in the folder, or those of one node, asked at once; the whole wait is at most
// timeout_ms. attach: Live ones stay connected, to attach to; otherwise each only gives its
// greeting, and the doors count none of them as a watching monitor. A stale one is removed.
std::vector<Probe> ProbeAll(const Folder& folder, std::optional<int> node, int timeout_ms,
                            bool attach);

// The list's heading and one line for a node: node, caller, minutes left, minutes on, what the
// door shows, idle time.
std::string ListHeader();
std::string ListLine(const platform::monitor::Hello& hello);
// What the sysop is told about a socket that is not a live node ("" for a live one).
std::string ProbeNote(const Probe& probe);

}  // namespace sysmon
