// Asking a door folder's nodes for their greetings: every socket connected at once, then one
// wait for all their answers under one deadline.
#include "platform/monitor/query.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/monitor/server.h"

namespace platform::monitor {

namespace {

int64_t NowMs() {
  struct timespec ts {};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1'000'000;
}

bool OwnedByUs(const struct stat& st) { return st.st_uid == geteuid() || st.st_uid == 0; }

bool ProcessGone(pid_t pid) { return pid > 0 && kill(pid, 0) != 0 && errno == ESRCH; }

// Connects to one socket; a Live reply is connected and waits for its greeting.
void Connect(const NodeFolder& folder, const AskOptions& options, NodeReply& reply) {
  const std::string& name = reply.socket;
  struct stat st {};
  if (fstatat(folder.fd(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
      (!S_ISSOCK(st.st_mode) || !OwnedByUs(st))) {
    reply.error = S_ISSOCK(st.st_mode) ? "the socket belongs to another user; not connected"
                                       : "not a socket; not connected";
    return;
  }
  int fd = -1, err = 0;
  switch (ConnectSocket(folder.fd(), folder.path(), name, fd, err)) {
    case Reach::Connected:
      break;
    case Reach::Refused:
      if (!options.remove_stale_only_when_gone || ProcessGone(reply.id.pid))
        unlinkat(folder.fd(), name.c_str(), 0);
      reply.answer = Answer::Stale;
      return;
    case Reach::Denied:
      reply.answer = Answer::Denied;
      return;
    case Reach::Missing:  // gone between listing and connecting: the door has ended
      reply.answer = Answer::Stale;
      return;
    case Reach::Failed:
      if (err == EAGAIN) reply.answer = Answer::Silent;
      reply.error = err == EAGAIN ? "the door is busy; try again" : std::strerror(err);
      return;
  }
  reply.connection = UniqueFd(fd);
  if (!options.keep) {
    // Sent before the door accepts: it finds it with the connection and closes it after the
    // greeting in the same service. A door that does not know it closes it all the same.
    const std::string query = Encode(Query{});
    const ssize_t n = send(fd, query.data(), query.size(), MSG_NOSIGNAL);
    (void)n;  // a door that is gone shows as the connection's end on reading
  }
  reply.answer = Answer::Live;  // for now: connected, its greeting awaited
}

// Takes what the connection has decoded; true once the reply is settled.
bool Settled(NodeReply& reply, bool keep) {
  if (std::optional<Message> m = reply.decoder.Next()) {
    if (const Hello* h = std::get_if<Hello>(&*m)) {
      reply.hello = *h;
      if (!keep) reply.connection.Reset();
    } else {
      reply.answer = Answer::Failed;
      reply.error = "the door did not greet first";
    }
    return true;
  }
  if (reply.decoder.Failed()) {
    reply.answer = Answer::Failed;
    reply.error = "the door's greeting is not understood (" + reply.decoder.Error() + ")";
    return true;
  }
  return false;
}

}  // namespace

NodeFolder::Error NodeFolder::Open(const std::filesystem::path& dir, int& errno_out) {
  errno_out = 0;
  std::error_code ec;
  path_ = std::filesystem::absolute(dir, ec) / kFolder;
  fd_ = UniqueFd(open(path_.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (fd_.Get() >= 0) {
    struct stat st {};
    if (fstat(fd_.Get(), &st) == 0 && OwnedByUs(st)) return Error::None;
    fd_.Reset();
    return Error::OtherUser;
  }
  errno_out = errno;
  if (errno_out == ENOENT) return Error::Missing;
  if (errno_out == EACCES) return Error::NoAccess;
  return Error::Other;
}

std::vector<NodeReply> AskNodes(const NodeFolder& folder, const AskOptions& options) {
  std::vector<NodeReply> replies;
  std::vector<size_t> waiting;  // the connected replies whose greeting has not come
  for (const std::string& name : SocketNames(folder.fd())) {
    const SocketId id = *ParseSocketName(name);
    if (options.node && id.node != *options.node) continue;
    NodeReply& reply = replies.emplace_back();
    reply.socket = name;
    reply.id = id;
    if (id.pid == getpid()) {
      reply.answer = Answer::Own;  // busy asking: it would not answer before the deadline
      continue;
    }
    Connect(folder, options, reply);
    if (reply.connection.Get() >= 0) waiting.push_back(replies.size() - 1);
  }
  const int64_t end = NowMs() + options.timeout_ms;
  while (!waiting.empty()) {
    std::erase_if(waiting, [&](size_t i) { return Settled(replies[i], options.keep); });
    if (waiting.empty()) break;
    const int64_t left = end - NowMs();
    if (left <= 0) {
      for (size_t i : waiting) {
        replies[i].answer = Answer::Silent;
        replies[i].error = "the door does not answer";
        replies[i].connection.Reset();
      }
      break;
    }
    std::vector<struct pollfd> p;
    for (size_t i : waiting) p.push_back({replies[i].connection.Get(), POLLIN, 0});
    const size_t asked = p.size();
    if (options.serve)
      for (int fd : options.serve->Fds()) p.push_back({fd, POLLIN, 0});
    if (poll(p.data(), p.size(), static_cast<int>(left)) <= 0) continue;
    if (std::any_of(p.begin() + static_cast<long>(asked), p.end(),
                    [](const struct pollfd& f) { return f.revents != 0; }))
      options.serve->Service();  // another door asking this one, or a monitor watching it
    for (size_t k = 0; k < asked; ++k) {
      if (p[k].revents == 0) continue;
      NodeReply& reply = replies[waiting[k]];
      char buffer[4096];
      const ssize_t n = recv(reply.connection.Get(), buffer, sizeof buffer, 0);
      if (n > 0) {
        reply.decoder.Feed(std::string_view(buffer, static_cast<size_t>(n)));
      } else if (n == 0 || errno == ECONNRESET) {
        reply.answer = Answer::Refused;
        reply.connection.Reset();
      } else if (errno != EAGAIN && errno != EINTR) {
        // Any other error stays: asking again until the deadline would only spin.
        reply.answer = Answer::Failed;
        reply.error = std::strerror(errno);
        reply.connection.Reset();
      }
    }
    std::erase_if(waiting, [&](size_t i) { return replies[i].connection.Get() < 0; });
  }
  return replies;
}

std::vector<NodeReply> AskDoorFolder(const std::filesystem::path& dir, int timeout_ms) {
  return AskDoorFolderServing(dir, timeout_ms, nullptr);
}

std::vector<NodeReply> AskDoorFolderServing(const std::filesystem::path& dir, int timeout_ms,
                                            Server* own) {
  NodeFolder folder;
  int err = 0;
  if (folder.Open(dir, err) != NodeFolder::Error::None) return {};
  AskOptions options;
  options.timeout_ms = timeout_ms;
  options.remove_stale_only_when_gone = true;
  options.serve = own;
  return AskNodes(folder, options);
}

}  // namespace platform::monitor
