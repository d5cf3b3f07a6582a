// Finding the nodes of a door folder and describing them.
#include "monitor/nodes.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "monitor/visible_text.h"
#include "platform/monitor/socket.h"

namespace sysmon {

namespace pm = platform::monitor;

namespace {
std::string Fit(std::string s, size_t width) {
  if (s.size() > width) s.resize(width);
  return s + std::string(width - s.size(), ' ');
}

Outcome OutcomeOf(pm::Answer answer) {
  switch (answer) {
    case pm::Answer::Live:
      return Outcome::Live;
    case pm::Answer::Stale:
      return Outcome::Stale;
    case pm::Answer::Denied:
      return Outcome::Denied;
    case pm::Answer::Refused:
      return Outcome::Refused;
    case pm::Answer::Own:  // the monitor publishes no socket of its own
    case pm::Answer::Silent:
    case pm::Answer::Failed:
      break;
  }
  return Outcome::Failed;
}
}  // namespace

bool Folder::Open(const std::filesystem::path& dir, std::string& why) {
  int err = 0;
  switch (folder_.Open(dir, err)) {
    case pm::NodeFolder::Error::None:
      return true;
    case pm::NodeFolder::Error::OtherUser:
      why = path().string() + " belongs to another user: run curalex-monitor as the user the " +
            "doors run as";
      break;
    case pm::NodeFolder::Error::Missing:
      why = "no door has published a node in " + dir.string() + " (there is no " +
            std::string(pm::kFolder) + "/ folder); give the door's folder with -C DIR";
      break;
    case pm::NodeFolder::Error::NoAccess:
      why = path().string() + ": permission denied. The doors here run as another user: run " +
            "curalex-monitor as that user";
      break;
    case pm::NodeFolder::Error::Other:
      why = path().string() + ": " + std::strerror(err);
      break;
  }
  return false;
}

Node::~Node() {
  if (fd >= 0) close(fd);
}

std::vector<Probe> ProbeAll(const Folder& folder, std::optional<int> node, int timeout_ms,
                            bool attach) {
  pm::AskOptions options;
  options.timeout_ms = timeout_ms;
  options.node = node;
  options.keep = attach;
  std::vector<Probe> probes;
  for (pm::NodeReply& reply : pm::AskNodes(folder.nodes(), options)) {
    Probe& probe = probes.emplace_back();
    probe.outcome = OutcomeOf(reply.answer);
    probe.socket = reply.socket;
    probe.error = reply.answer == pm::Answer::Own ? "this process's own socket" : reply.error;
    if (probe.outcome != Outcome::Live) continue;
    probe.node = std::make_unique<Node>();
    probe.node->socket = reply.socket;
    probe.node->hello = reply.hello;
    probe.node->fd = reply.connection.Release();
    probe.node->decoder = std::move(reply.decoder);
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
