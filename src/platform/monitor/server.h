// The door's side of the sysop's monitor: a Unix socket in the door folder's monitor/ that
// shows this node's screen to curalex-monitor and takes the sysop's keys from it.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "codec/key.h"
#include "codec/monitor/protocol.h"

namespace platform::monitor {

struct ServerOptions {
  std::filesystem::path work_dir;  // the door's working directory; monitor/ is made in it
  int node = 1;
  pid_t pid = 0;  // 0: this process
  // Who may connect, by the peer's user id; unset: the door's own user or root.
  std::function<bool(uid_t)> peer_allowed;
  // Bytes kept for a monitor that does not read; past this its updates are dropped and it
  // gets a full frame once it has taken what is queued.
  size_t send_limit = 32 * 1024;
  size_t max_clients = 8;
};

// Costs nothing while nobody is attached: no timers, one listening descriptor to wait on.
// Never waits, never blocks on a monitor. What the monitors are shown is the door's to say
// (lintel's MonitorPublisher); the server carries it.
class Server {
 public:
  // The server, or nullptr with the reason in `why` (the folder cannot be made or used, or a
  // live socket already has this node's name).
  static std::unique_ptr<Server> Open(const ServerOptions& options, std::string& why);
  ~Server();
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  // The descriptors to add to the door's wait: the listening socket and each connection.
  // Ask again after every Service: connections come and go.
  std::vector<int> Fds() const;
  // Accepts and reads whatever is waiting; call it after a wait that included Fds().
  void Service();
  uint64_t Changes() const { return changes_; }
  // The status a monitor is told on connecting, holds_keyboard aside; kept until the next.
  void SetStatus(const Status& status) { status_ = status; }
  // An attached monitor as a publisher sees it, after what it had queued was written.
  struct Viewer {
    uint64_t seq;         // order of attaching: a new seq is a monitor that has seen nothing
    bool holds_keyboard;  // the first attached
    size_t queued;        // bytes it has not taken yet
    bool behind;          // queued past send_limit: what it would get now is to be dropped
  };
  // The attached monitors, in the order they connected.
  std::vector<Viewer> Viewers();
  // Queues whole messages for the attached monitor `seq` and writes what it takes now.
  void Send(uint64_t seq, const std::string& bytes);
  // The next key from the monitor that holds the keyboard, or none. A shell the monitor
  // started comes as F5, for the door's F5 to wait on (ShellRunning). It comes
  // again at every call, after the keys queued, until the door's F5 has joined the shell
  // (JoinShell): the monitor's shell already runs, and the door may pass over a key it reads
  // (a caller's Enter read in the same pass ends an input before its sysop key is handled).
  platform::Key TakeKey();
  // Whether `key` is among the keys the holder has queued; they stay queued, in order.
  bool Holds(platform::Key key) const;
  bool Backlogged() const;
  // True from the holder's ShellStarted until its ShellEnded or its leaving.
  bool ShellRunning() const { return shell_owner_ != 0; }
  // The door waits for the monitor's shell now: its F5 is not given again.
  void JoinShell() { shell_joined_ = ShellRunning(); }
  // A descriptor that is readable when the shell's monitor sends something, or -1.
  int ShellFd() const;
  size_t Attached() const;
  const std::string& SocketName() const { return name_; }

 private:
  struct Client;
  Server() = default;
  void Accept();
  // Reads a connection; false when it is to be closed.
  bool Read(Client& client);
  void Handle(Client& client, Message message);
  void Drop(size_t index);
  void Send(Client& client, const std::string& bytes);
  void Flush(Client& client);
  Client* Holder();
  bool PeerAllowed(int fd) const;

  ServerOptions options_;
  int folder_fd_ = -1;
  int listen_fd_ = -1;
  std::string name_;
  ino_t inode_ = 0;
  bool accept_paused_ = false;  // accepting failed for want of descriptors
  uint64_t changes_ = 0;
  std::vector<std::unique_ptr<Client>> clients_;
  uint64_t next_seq_ = 1;
  uint64_t shell_owner_ = 0;   // the seq of the monitor running the shell
  bool shell_joined_ = false;  // the door's F5 has taken that shell
  Status status_;
  std::deque<platform::Key> keys_;  // the wire's keys the door knows
};

}  // namespace platform::monitor
