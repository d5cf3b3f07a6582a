// The monitor server: the socket, its connections, their messages, what they are sent and the
// keyboard queue (what they are shown is lintel's MonitorPublisher).
#include "platform/monitor/server.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "codec/monitor/protocol.h"
#include "platform/monitor/socket.h"

namespace platform::monitor {

// One monitor's connection as the server keeps it: its decoder and what it has not yet taken.
struct Server::Client {
  int fd = -1;
  Decoder decoder{Direction::FromMonitor};
  std::string out;     // bytes the socket has not taken yet
  uint64_t seq = 0;    // order of attaching; 0 while only connected
  bool query = false;  // a lister that wants only the greeting (it hangs up once it has it)
};

namespace {
constexpr size_t kMaxKeys = 64;  // keys a holder may have queued; more are dropped
constexpr int kBacklog = 8;

std::string Reason(const std::string& what, int err) { return what + ": " + std::strerror(err); }
}  // namespace

std::unique_ptr<Server> Server::Open(const ServerOptions& options, std::string& why) {
  std::unique_ptr<Server> s(new Server());
  s->options_ = options;
  if (s->options_.pid == 0) s->options_.pid = getpid();
  const std::filesystem::path folder = options.work_dir / kFolder;
  if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
    why = Reason("cannot make " + folder.string(), errno);
    return nullptr;
  }
  s->folder_fd_ = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (s->folder_fd_ < 0) {
    why = Reason("cannot open " + folder.string(), errno);
    return nullptr;
  }
  struct stat st {};
  if (fstat(s->folder_fd_, &st) != 0 || st.st_uid != geteuid()) {
    why = folder.string() + " belongs to another user";
    return nullptr;
  }
  if ((st.st_mode & 077) != 0) fchmod(s->folder_fd_, 0700);

  // A killed door of this node left its socket behind: nothing answers it, so it goes. One
  // that answers belongs to a live door and is left alone.
  s->name_ = monitor::SocketName(options.node, s->options_.pid);
  for (const std::string& name : SocketNames(s->folder_fd_)) {
    if (ParseSocketName(name)->node != options.node) continue;
    int fd = -1, err = 0;
    const Reach r = ConnectSocket(s->folder_fd_, folder, name, fd, err);
    if (r == Reach::Connected) {
      close(fd);
      if (name == s->name_) {
        why = folder.string() + "/" + name + " belongs to a running door";
        return nullptr;
      }
    } else if (r == Reach::Refused) {
      unlinkat(s->folder_fd_, name.c_str(), 0);
    }
  }
  unlinkat(s->folder_fd_, s->name_.c_str(), 0);  // a stale leftover that is not a socket

  struct sockaddr_un address {};
  if (!AddressOf(s->folder_fd_, folder, s->name_, address)) {
    why = "no short socket address for " + folder.string();
    return nullptr;
  }
  s->listen_fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (s->listen_fd_ < 0 ||
      bind(s->listen_fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    why = Reason("cannot make the socket " + (folder / s->name_).string(), errno);
    return nullptr;
  }
  struct stat sock {};
  if (fchmodat(s->folder_fd_, s->name_.c_str(), 0600, 0) != 0 ||
      fstatat(s->folder_fd_, s->name_.c_str(), &sock, AT_SYMLINK_NOFOLLOW) != 0 ||
      listen(s->listen_fd_, kBacklog) != 0) {
    why = Reason("cannot open the socket " + (folder / s->name_).string(), errno);
    unlinkat(s->folder_fd_, s->name_.c_str(), 0);
    return nullptr;
  }
  s->inode_ = sock.st_ino;
  return s;
}

Server::~Server() {
  for (auto& c : clients_) close(c->fd);
  if (listen_fd_ >= 0) close(listen_fd_);
  if (folder_fd_ >= 0) {
    // Only the socket this door made: a later door's socket of the same name stays.
    struct stat st {};
    if (inode_ != 0 && fstatat(folder_fd_, name_.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
        st.st_ino == inode_)
      unlinkat(folder_fd_, name_.c_str(), 0);
    close(folder_fd_);
  }
}

std::vector<int> Server::Fds() const {
  std::vector<int> fds;
  if (!accept_paused_) fds.push_back(listen_fd_);
  for (const auto& c : clients_) fds.push_back(c->fd);
  return fds;
}

size_t Server::Attached() const {
  return static_cast<size_t>(
      std::count_if(clients_.begin(), clients_.end(), [](const auto& c) { return c->seq != 0; }));
}

int Server::ShellFd() const {
  for (const auto& c : clients_)
    if (c->seq == shell_owner_ && shell_owner_ != 0) return c->fd;
  return -1;
}

bool Server::PeerAllowed(int fd) const {
  struct ucred cred {};
  socklen_t length = sizeof cred;
  if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &length) != 0) return false;
  if (options_.peer_allowed) return options_.peer_allowed(cred.uid);
  return cred.uid == geteuid() || cred.uid == 0;
}

void Server::Accept() {
  for (;;) {
    const int fd = accept4(listen_fd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) {
      // Out of descriptors or memory, the waiting connection stays and the socket stays
      // readable: left in the wait it would wake the door at once, again and again. It is
      // left out until a monitor leaves and frees a descriptor.
      if (errno != EAGAIN && errno != EINTR && errno != ECONNABORTED) accept_paused_ = true;
      return;
    }
    if (clients_.size() >= options_.max_clients || !PeerAllowed(fd)) {
      close(fd);
      continue;
    }
    auto client = std::make_unique<Client>();
    client->fd = fd;
    Status hello_status = status_;
    hello_status.holds_keyboard = false;
    Send(*client, Encode(Hello{static_cast<uint16_t>(options_.node),
                               static_cast<uint32_t>(options_.pid), hello_status}));
    clients_.push_back(std::move(client));
    // A lister sends its Query as it connects, so it is read now: its connection ends in this
    // same service, and costs the door no second wake.
    if (!Read(*clients_.back())) Drop(clients_.size() - 1);
  }
}

void Server::Service() {
  std::vector<struct pollfd> p;
  p.push_back({accept_paused_ ? -1 : listen_fd_, POLLIN, 0});
  for (const auto& c : clients_) p.push_back({c->fd, POLLIN, 0});
  if (poll(p.data(), p.size(), 0) <= 0) return;
  ++changes_;
  // Connections first, by index from the end, so dropping one leaves the others' places.
  for (size_t i = clients_.size(); i-- > 0;) {
    const short ready = p[i + 1].revents;
    if (ready == 0) continue;
    if (!Read(*clients_[i])) Drop(i);
  }
  if (p[0].revents & POLLIN) Accept();
}

bool Server::Read(Client& client) {
  char buffer[4096];
  for (int i = 0; i < 4; ++i) {  // a bounded amount a pass: a chatty monitor cannot hold the door
    const ssize_t n = recv(client.fd, buffer, sizeof buffer, 0);
    if (n == 0) return false;
    if (n < 0) return errno == EAGAIN || errno == EINTR;
    client.decoder.Feed(std::string_view(buffer, static_cast<size_t>(n)));
    while (std::optional<Message> m = client.decoder.Next()) {
      if (std::holds_alternative<Detach>(*m)) return false;
      Handle(client, std::move(*m));
      if (client.query && client.out.empty()) return false;  // it has its greeting
    }
    if (client.decoder.Failed()) return false;
  }
  return true;
}

Server::Client* Server::Holder() {
  Client* holder = nullptr;
  for (auto& c : clients_)
    if (c->seq != 0 && (!holder || c->seq < holder->seq)) holder = c.get();
  return holder;
}

void Server::Handle(Client& client, Message message) {
  const bool holder = client.seq != 0 && Holder() == &client;
  if (std::holds_alternative<Attach>(message)) {
    if (client.seq == 0 && !client.query) client.seq = next_seq_++;
  } else if (std::holds_alternative<Query>(message)) {
    client.query = client.seq == 0;  // an attached monitor stays attached
  } else if (const Key* key = std::get_if<Key>(&message)) {
    // F5 from a monitor means its own shell, which comes as ShellStarted: a key F5 would
    // start a shell on the door's terminal, where that sysop is not.
    const platform::Key k = KeyFromBytes(key->key);
    if (holder && !k.empty() && k != platform::Key::F5 && keys_.size() < kMaxKeys)
      keys_.push_back(k);
  } else if (std::holds_alternative<ShellStarted>(message)) {
    if (holder && shell_owner_ == 0) {
      shell_owner_ = client.seq;
      shell_joined_ = false;
    }
  } else if (std::holds_alternative<ShellEnded>(message)) {
    if (shell_owner_ == client.seq) shell_owner_ = 0;
  }
}

void Server::Drop(size_t index) {
  Client& c = *clients_[index];
  const bool held = c.seq != 0 && Holder() == &c;
  if (c.seq != 0 && c.seq == shell_owner_) shell_owner_ = 0;  // the door's wait for it ends
  if (held) keys_.clear();
  close(c.fd);
  clients_.erase(clients_.begin() + static_cast<long>(index));
  accept_paused_ = false;
}

void Server::Send(Client& client, const std::string& bytes) {
  client.out += bytes;
  Flush(client);
}

bool Server::Backlogged() const {
  for (const auto& client : clients_)
    if (!client->out.empty()) return true;
  return false;
}

void Server::Flush(Client& client) {
  while (!client.out.empty()) {
    const ssize_t n = send(client.fd, client.out.data(), client.out.size(), MSG_NOSIGNAL);
    if (n <= 0) return;  // EAGAIN: later; a broken connection shows as its end on reading
    client.out.erase(0, static_cast<size_t>(n));
  }
}

std::vector<Server::Viewer> Server::Viewers() {
  std::vector<Viewer> viewers;
  if (clients_.empty()) return viewers;
  const Client* holder = Holder();
  for (auto& c : clients_) {
    if (c->seq == 0) continue;
    Flush(*c);
    viewers.push_back(
        {c->seq, c.get() == holder, c->out.size(), c->out.size() > options_.send_limit});
  }
  return viewers;
}

void Server::Send(uint64_t seq, const std::string& bytes) {
  for (auto& c : clients_)
    if (c->seq == seq && seq != 0) return Send(*c, bytes);
}

bool Server::Holds(platform::Key key) const {
  return std::find(keys_.begin(), keys_.end(), key) != keys_.end();
}

platform::Key Server::TakeKey() {
  if (keys_.empty()) return ShellRunning() && !shell_joined_ ? platform::Key::F5 : platform::Key();
  const platform::Key key = keys_.front();
  keys_.pop_front();
  return key;
}

}  // namespace platform::monitor
