// Who is in a door folder: the greeting of every node whose socket is in its monitor/, asked of
// all of them at once under one deadline. curalex-monitor's list and attach, and a door's who's
// online, all find the nodes this way.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "codec/monitor/protocol.h"
#include "platform/file_system.h"
#include "platform/monitor/socket.h"

namespace platform::monitor {

class Server;

// A door folder's monitor/, opened only when it can be trusted: a folder, not a link, of this
// user or root (whatever answers in another user's folder may be anyone's program).
class NodeFolder {
 public:
  enum class Error { None, Missing, NoAccess, OtherUser, Other };
  NodeFolder() = default;
  NodeFolder(const NodeFolder&) = delete;
  NodeFolder& operator=(const NodeFolder&) = delete;
  // Opens DIR/monitor. With an error, errno_out says more for Other.
  Error Open(const std::filesystem::path& dir, int& errno_out);
  int fd() const { return fd_.Get(); }
  // DIR/monitor, made absolute.
  const std::filesystem::path& path() const { return path_; }

 private:
  UniqueFd fd_;
  std::filesystem::path path_;
};

enum class Answer {
  Live,     // connected and greeted
  Own,      // the asking process's own socket: not connected to, it could not answer now
  Stale,    // nothing listens: the door is gone (its socket removed, as AskOptions says)
  Denied,   // the socket's permissions keep this user out
  Refused,  // the door closed the connection without a greeting: it lets in only its own user
            // and root, or it has all the connections it takes (ServerOptions::max_clients)
  Silent,   // a door listens but gave no greeting in time (busy, or its queue full): `error`
  Failed,   // anything else (why in `error`)
};

// One socket's answer.
struct NodeReply {
  std::string socket;  // its name in the folder
  SocketId id;         // the node and pid its name carries
  Answer answer = Answer::Failed;
  Hello hello;        // Live: the door's greeting, its status in it
  std::string error;  // Failed: why, for the sysop
  // Live with AskOptions::keep: the connection, and what came after the greeting.
  UniqueFd connection;
  Decoder decoder{Direction::FromDoor};
};

struct AskOptions {
  // For all the sockets together: they are asked at once.
  int timeout_ms = 200;
  // Only this node's sockets.
  std::optional<int> node;
  // Keep each connection, to attach to it; otherwise each asks only for the greeting (a Query)
  // and is closed once it has it, so the door does no more for it than answer once.
  bool keep = false;
  // A socket nothing listens on is removed; with this set, only when no process has its pid
  // (a door binds its socket a moment before it listens, and that door is not to vanish).
  bool remove_stale_only_when_gone = false;
  // The asking door's own server: served while the answers are awaited, so that two doors
  // asking each other at the same moment each answer the other instead of both waiting.
  Server* serve = nullptr;
};

// Every socket of the folder in order of node then pid (or those of AskOptions::node), each
// asked for its greeting. Never waits past the deadline; a stale socket is removed.
std::vector<NodeReply> AskNodes(const NodeFolder& folder, const AskOptions& options);

// What a door asks: the folder DIR/monitor with a door's options (nothing removed that a
// starting door may own), or nothing when the folder is missing or cannot be trusted.
std::vector<NodeReply> AskDoorFolder(const std::filesystem::path& dir, int timeout_ms);
// The same from a door with a monitor server of its own (own may be null: none opened), which
// goes on answering while the door waits.
std::vector<NodeReply> AskDoorFolderServing(const std::filesystem::path& dir, int timeout_ms,
                                            Server* own);

}  // namespace platform::monitor
