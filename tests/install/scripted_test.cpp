// The installed test seam from a door author's side: the consumer's greeting run on the fakes,
// a LOCAL call whose sysop types nothing until the inactivity limit, at virtual time.
#include <lintel/lintel.h>
#include <lintel/testing.h>

#include <cstdio>

int main() {
  lintel::DoorInfo info;
  info.name = "Lintel consumer";
  info.version = LINTEL_VERSION_STRING;
  info.inactivity_limit = 90;
  lintel::testing::Script script;
  script.sysop = {{500, lintel::Key::Char('x')}};
  const lintel::testing::Result result =
      lintel::testing::RunScripted(script, info, [](lintel::Call& call) {
        call.StartDoor();
        call.DisplayText("Hello, " + call.Who().UserName, {.new_line = true});
        call.GetInput({.max_length = 10});
        call.EndDoor("N");
      });
  // The key at 0.5 s is the last: the limit counts from it.
  const bool ok = result.exit_code == lintel::exit_code::kCallEnded && !result.stalled &&
                  result.ended_at_ms >= 90500 && result.ended_at_ms < 95000 &&
                  result.screen.size() == 25 && result.screen[0].rfind("Hello, ", 0) == 0;
  if (!ok)
    std::fprintf(stderr, "scripted call: exit %d at %lld ms, row 1 \"%s\"\n", result.exit_code,
                 static_cast<long long>(result.ended_at_ms),
                 result.screen.empty() ? "" : result.screen[0].c_str());
  return ok ? 0 : 1;
}
