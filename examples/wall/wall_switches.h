// The wall's own switches on the door's command line, after Lintel's.
#pragma once

#include <string>
#include <vector>

namespace wall {

constexpr int kWhoWaitMs = 200;        // how long who's online waits for the other nodes
constexpr int kMaxWhoWaitMs = 60'000;  // the most a caller is kept waiting for them

// /WHOWAIT=ms among the arguments Lintel did not know (case aside): the wait for who's online,
// 1 to 60000 ms. Absent or not a number in that range: the default.
int WhoWaitMs(const std::vector<std::string>& unknown);

}  // namespace wall
