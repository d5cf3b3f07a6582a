// Who's online: the nodes running in a door folder, as each door there tells the sysop's
// monitor of itself (the caller, what the door is showing, the time). A query of the doors'
// own monitor sockets: no server of its own, and a node asked does no more than answer once.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace lintel {

class Call;

struct OnlineNode {
  int node = 0;
  long pid = 0;           // the door's process: a local door and a BBS's node may share a number
  bool self = false;      // the asking door's own node
  bool answered = false;  // false: the door runs but did not answer in time; nothing below is known
  // The caller's name as the drop file gives it and what the door is showing ("main menu",
  // "diagnosis" ...), both with their control bytes taken out: C0, DEL and the bytes 0x80-0x9F,
  // which an 8-bit terminal takes as C1 controls (the CP437 letters there go with them). Never
  // what is on the screen.
  std::string caller;
  std::string activity;
  int minutes_left = 0;
  int minutes_on = 0;
  uint32_t idle_seconds = 0;  // since the caller's last key
};

// The nodes running in the call's working directory, in order of node then process; the call's
// own among them (self, as the call stands now) when its monitor socket opened. The other doors are
// all asked at once and the whole query waits at most timeout_ms; a door killed without a goodbye
// is not listed.
std::vector<OnlineNode> WhoIsOnline(Call& call, int timeout_ms = 200);
// The same for any door folder, from a program that is not a door (or a door asking of
// another folder): its own node, if it has one there, is listed unanswered.
std::vector<OnlineNode> WhoIsOnline(const std::filesystem::path& folder, int timeout_ms = 200);

}  // namespace lintel
