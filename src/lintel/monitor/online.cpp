// Who's online from the monitor sockets' answers.
#include "lintel/monitor/online.h"

#include <algorithm>
#include <string>

namespace lintel {

namespace pm = platform::monitor;

namespace {

// A caller's name comes from the drop file: no control byte of it reaches another caller. The
// bytes 0x80-0x9F go too: CP437 letters, but C1 controls to an 8-bit terminal (0x9B is CSI).
std::string WithoutControls(std::string text) {
  std::erase_if(text, [](char c) {
    const auto b = static_cast<unsigned char>(c);
    return b < 0x20 || (b >= 0x7F && b <= 0x9F);
  });
  return text;
}

OnlineNode FromStatus(const pm::Status& status) {
  OnlineNode n;
  n.answered = true;
  n.caller = WithoutControls(status.caller);
  n.activity = WithoutControls(status.activity);
  n.minutes_left = status.minutes_left;
  n.minutes_on = status.minutes_on;
  n.idle_seconds = status.idle_seconds;
  return n;
}

}  // namespace

std::vector<OnlineNode> OnlineNodes(const std::vector<pm::NodeReply>& replies,
                                    const std::optional<pm::Status>& own) {
  std::vector<OnlineNode> nodes;
  for (const pm::NodeReply& reply : replies) {
    OnlineNode n;
    switch (reply.answer) {
      case pm::Answer::Live:
        n = FromStatus(reply.hello.status);
        break;
      case pm::Answer::Own:
        if (own) n = FromStatus(*own);
        n.self = true;
        break;
      case pm::Answer::Silent:  // listens, but gave no greeting in time: busy
      // Closed without a greeting: the door runs, but has all the monitors it takes (or keeps
      // this user out). It is there, busy, like one that did not answer in time.
      case pm::Answer::Refused:
        break;
      case pm::Answer::Stale:
      case pm::Answer::Denied:
      case pm::Answer::Failed:
        continue;
    }
    n.node = reply.id.node;
    n.pid = reply.id.pid;
    nodes.push_back(std::move(n));
  }
  return nodes;
}

}  // namespace lintel
