#include "wall_switches.h"

#include <cctype>
#include <charconv>
#include <string_view>

namespace wall {

int WhoWaitMs(const std::vector<std::string>& unknown) {
  static constexpr std::string_view kName = "/WHOWAIT=";
  int wait = kWhoWaitMs;
  for (const std::string& arg : unknown) {
    if (arg.size() <= kName.size()) continue;
    bool named = true;
    for (size_t i = 0; i < kName.size(); ++i)
      named = named && std::toupper(static_cast<unsigned char>(arg[i])) == kName[i];
    if (!named) continue;
    int ms = 0;
    const char* end = arg.data() + arg.size();
    const auto [at, error] = std::from_chars(arg.data() + kName.size(), end, ms);
    if (error == std::errc() && at == end && ms >= 1 && ms <= kMaxWhoWaitMs) wait = ms;
  }
  return wait;
}

}  // namespace wall
