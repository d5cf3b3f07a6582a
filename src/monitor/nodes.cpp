// Finding the nodes of a door folder and describing them.
#include "monitor/nodes.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "monitor/visible_text.h"
#include "platform/monitor/socket.h"

namespace sysmon {

namespace pm = platform::monitor;

namespace {
// The monotonic clock keeps a change of the system time from stretching or cutting short a wait.
int64_t NowMs() {
  struct timespec ts {};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1'000'000;
}

bool OwnedByUs(const struct stat& st) { return st.st_uid == geteuid() || st.st_uid == 0; }

// Cutting first keeps width - s.size() from wrapping round, as both are unsigned.
std::string Fit(std::string s, size_t width) {
  if (s.size() > width) s.resize(width);
  return s + std::string(width - s.size(), ' ');
}
}  // namespace

Folder::~Folder() {
  if (fd_ >= 0) close(fd_);
}

bool Folder::Open(const std::filesystem::path& dir, std::string& why) {
  path_ = std::filesystem::absolute(dir) / pm::kFolder;
  // O_NOFOLLOW makes the open fail when monitor/ itself is a symbolic link.
  fd_ = open(path_.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd_ >= 0) {
    // Only the folder a door of this user (or root) made is trusted: what answers in another
    // user's folder may be anyone's program.
    struct stat st {};
    // The owner is read from the open descriptor, not from the path, so the folder checked is the
    // one used later even if the name is replaced meanwhile. On a refusal the descriptor stays in
    // fd_ until the destructor closes it.
    if (fstat(fd_, &st) == 0 && OwnedByUs(st)) return true;
    why = path_.string() + " belongs to another user: run curalex-monitor as the user the " +
          "doors run as";
    return false;
  }
  // Saved at once, since building the messages below may change errno.
  const int err = errno;
  if (err == ENOENT)
    why = "no door has published a node in " + dir.string() + " (there is no " +
          std::string(pm::kFolder) + "/ folder); give the door's folder with -C DIR";
  else if (err == EACCES)
    why = path_.string() + ": permission denied. The doors here run as another user: run " +
          "curalex-monitor as that user";
  else
    why = path_.string() + ": " + std::strerror(err);
  return false;
}

Node::~Node() {
  if (fd >= 0) close(fd);
}

// Checks the name, connects, then feeds the decoder until the first message or the deadline. A new
// Probe counts as Failed, so paths that set just an error text need no outcome.
Probe ProbeSocket(const Folder& folder, const std::string& name, int timeout_ms) {
  Probe probe;
  probe.socket = name;
  struct stat st {};
  // A symbolic link is judged as itself and so counts as "not a socket". If the name cannot be
  // examined at all, the connection attempt below decides the outcome.
  if (fstatat(folder.fd(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
      (!S_ISSOCK(st.st_mode) || !OwnedByUs(st))) {
    probe.error = S_ISSOCK(st.st_mode) ? "the socket belongs to another user; not connected"
                                       : "not a socket; not connected";
    return probe;
  }
  int fd = -1, err = 0;
  switch (pm::ConnectSocket(folder.fd(), folder.path(), name, fd, err)) {
    case pm::Reach::Connected:
      break;
    case pm::Reach::Refused:
      // Removed relative to the folder's descriptor, so it goes from the folder that was checked.
      // The result is not looked at: the probe is Stale either way.
      unlinkat(folder.fd(), name.c_str(), 0);
      probe.outcome = Outcome::Stale;
      return probe;
    case pm::Reach::Denied:
      probe.outcome = Outcome::Denied;
      return probe;
    case pm::Reach::Missing:  // gone between listing and connecting: the door has ended
      probe.outcome = Outcome::Stale;
      return probe;
    case pm::Reach::Failed:
      probe.error = err == EAGAIN ? "the door is busy; try again" : std::strerror(err);
      return probe;
  }
  auto node = std::make_unique<Node>();
  node->socket = name;
  // From here the node owns the descriptor, so each return below closes it through ~Node, except
  // the Live one, which hands the node to the probe.
  node->fd = fd;
  // One deadline covers the whole greeting; a door that sends it in pieces does not restart the
  // wait.
  const int64_t end = NowMs() + timeout_ms;
  for (;;) {
    // The decoder is asked before the socket is polled, as the last read may have completed a
    // message. Bytes after the greeting stay in the decoder and move with the node, so the session
    // can still read them.
    if (std::optional<pm::Message> m = node->decoder.Next()) {
      if (const pm::Hello* h = std::get_if<pm::Hello>(&*m)) {
        node->hello = *h;
        probe.outcome = Outcome::Live;
        probe.node = std::move(node);
      } else {
        probe.error = "the door did not greet first";
      }
      return probe;
    }
    if (node->decoder.Failed()) {
      probe.error = "the door's greeting is not understood (" + node->decoder.Error() + ")";
      return probe;
    }
    const int64_t left = end - NowMs();
    if (left <= 0) {
      probe.error = "the door does not answer";
      return probe;
    }
    struct pollfd p {
      fd, POLLIN, 0
    };
    // A timeout or an interrupting signal just goes round again, and the deadline check above
    // decides whether to stop.
    if (poll(&p, 1, static_cast<int>(left)) <= 0) continue;
    char buffer[4096];
    const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
    // A connection closed before any greeting is how a door turns a monitor away.
    if (n == 0 || (n < 0 && errno == ECONNRESET)) {
      probe.outcome = Outcome::Refused;
      return probe;
    }
    // Other receive errors are not final: the loop polls again until the deadline.
    if (n > 0) node->decoder.Feed(std::string_view(buffer, static_cast<size_t>(n)));
  }
}

// Sockets are probed one after another, so with a timeout of 500 ms three silent doors take about
// 1.5 seconds.
std::vector<Probe> ProbeAll(const Folder& folder, std::optional<int> node, int timeout_ms) {
  std::vector<Probe> probes;
  for (const std::string& name : pm::SocketNames(folder.fd())) {
    if (node && pm::ParseSocketName(name)->node != *node) continue;
    probes.push_back(ProbeSocket(folder, name, timeout_ms));
  }
  return probes;
}

std::string ListHeader() {
  // The widths follow ListLine's formats: 6 for the node, 24 for the caller, 13 for the two minute
  // counts, 16 for the activity and 6 for the idle time. Change both together.
  return "Node  " + Fit("Caller", 24) + " Left    On  " + Fit("Showing", 16) + "  Idle";
}

std::string ListLine(const pm::Hello& hello) {
  char numbers[64];
  std::snprintf(numbers, sizeof numbers, "%4d  ", hello.node);
  std::string line = numbers + VisibleText(hello.status.caller, 24);
  std::snprintf(numbers, sizeof numbers, "%5d %5d  ", hello.status.minutes_left,
                hello.status.minutes_on);
  line += numbers + VisibleText(hello.status.activity, 16);
  const uint32_t idle = hello.status.idle_seconds;
  // Minutes and seconds: 125 idle seconds show as "  2:05".
  std::snprintf(numbers, sizeof numbers, "%3u:%02u", idle / 60, idle % 60);
  return line + numbers;
}

std::string ProbeNote(const Probe& probe) {
  const std::optional<pm::SocketId> id = pm::ParseSocketName(probe.socket);
  // A name that does not parse is reported as node 0, with the socket's name beside it.
  const std::string node = "node " + std::to_string(id ? id->node : 0) + " (" + probe.socket + ")";
  switch (probe.outcome) {
    case Outcome::Live:
      return "";
    case Outcome::Stale:
      return node + ": the door is gone; its socket was removed";
    case Outcome::Denied:
      return node + ": permission denied. The door runs as another user: run curalex-monitor " +
             "as that user";
    case Outcome::Refused:
      return node +
             ": the door refused the connection: only its own user and root may watch it, "
             "and only a few monitors at a time";
    case Outcome::Failed:
      return node + ": " + probe.error;
  }
  return "";
}

}  // namespace sysmon
